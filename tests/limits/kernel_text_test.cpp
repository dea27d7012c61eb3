/*
 * Pins down how text from the kernel is parsed, from single fields and numbers up to lines looked
 * up by key, mountinfo escapes and paths. Each group is a table of rows run through one
 * parameterized test, which calls one parser and compares its full result. Apart from the
 * splitter, the parsers return an optional, and malformed input must come back empty and never as
 * zero or a partial value. The rows share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "case_name.h"
#include "limits/kernelText.h"

namespace {

using namespace spans;
using namespace std::string_literals;

// Fields as the kernel separates them: each separator once, so an empty
// piece is an empty field.
struct SplitCase {
  const char* name;
  std::string text;
  // These views point into string literals, which live as long as the program. A view of a
  // temporary string would dangle by the time the test runs.
  std::vector<std::string_view> pieces;
};

// A text with n separators gives n + 1 pieces: "a::b" has two and gives "a", "", "b". Even the
// empty text gives one empty piece, so the result is never an empty list here.
const SplitCase kSplitCases[] = {
    {"Empty", "", {""}},
    {"NoSeparator", "cgroup2", {"cgroup2"}},
    {"EmptyFieldBetween", "a::b", {"a", "", "b"}},
    {"Trailing", "a:", {"a", ""}},
    {"Leading", ":a", {"", "a"}},
};

class SplitAt : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitAt, KeepsEveryPiece) { EXPECT_EQ(splitAt(GetParam().text, ':'), GetParam().pieces); }

INSTANTIATE_TEST_SUITE_P(Cases, SplitAt, testing::ValuesIn(kSplitCases), byCaseName());
using number = std::optional<std::uint64_t>;

// The one rule for a number the kernel writes, which the readers and every
// test oracle share: each row a text and what it is.
struct NumberCase {
  const char* name;
  std::string text;
  // Nothing stands for text that is no number, which keeps it apart from a real 0.
  number value;
};

// Blanks (space, tab, newline) may follow the digits but not precede them. Counting digits cannot
// detect overflow: 10000000000000000000 and 18446744073709551616 both have twenty, but only the
// first fits in 64 bits. The s suffix on "5\0" keeps the NUL in the string; without it the row
// would test a plain "5".
const NumberCase kNumberCases[] = {
    {"WithNewline", "4096\n", 4096},
    {"Bare", "0", 0},
    {"TrailingBlanks", "7 \t\n", 7},
    {"TwentyDigitsThatFit", "10000000000000000000\n", std::uint64_t{10000000000000000000u}},
    {"TheLargest", "18446744073709551615", UINT64_MAX},
    {"OneAboveTheLargest", "18446744073709551616", std::nullopt},
    {"Empty", "", std::nullopt},
    {"Max", "max\n", std::nullopt},
    {"LeadingBlank", " 5", std::nullopt},
    {"Sign", "+5", std::nullopt},
    {"Unit", "8G\n", std::nullopt},
    {"CarriageReturn", "5\r\n", std::nullopt},
    {"VerticalTab", "5\v", std::nullopt},
    {"Nul", "5\0"s, std::nullopt},
    {"TwoNumbers", "5 6", std::nullopt},
};

class KernelNumber : public testing::TestWithParam<NumberCase> {};

TEST_P(KernelNumber, IsExactlyWhatTheKernelWrites) {
  EXPECT_EQ(parseKernelNumber(GetParam().text), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Cases, KernelNumber, testing::ValuesIn(kNumberCases), byCaseName());

// Ids as the kernel's %d writes them: in a mountinfo line, in
// /proc/self/cgroup.
const NumberCase kDecimalCases[] = {
    {"Zero", "0", 0},
    {"Typical", "4", 4},
    {"TheLargest", "18446744073709551615", UINT64_MAX},
    {"OneAboveTheLargest", "18446744073709551616", std::nullopt},
    {"Empty", "", std::nullopt},
    {"LeadingZero", "04", std::nullopt},
    {"TrailingBlank", "4 ", std::nullopt},
    {"TrailingNewline", "4\n", std::nullopt},
    {"Sign", "-1", std::nullopt},
    {"Letter", "x", std::nullopt},
    {"Hexadecimal", "0x4", std::nullopt},
};

// Has its own fixture although the row type is the same, because an instantiation feeds its table
// to all tests of the fixture. The two tables disagree on purpose: "4096\n" is a number to
// parseKernelNumber, while "4\n" is refused here.
class KernelDecimal : public testing::TestWithParam<NumberCase> {};

TEST_P(KernelDecimal, IsDigitsAlone) {
  EXPECT_EQ(parseKernelDecimal(GetParam().text), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Cases, KernelDecimal, testing::ValuesIn(kDecimalCases), byCaseName());

// A text of one or more lines and the value expected for a key. The key is not in the row: the
// test that uses the table fixes it, so the same type serves both lookups below.
struct LineCase {
  const char* name;
  std::string text;
  // In bytes for the meminfo rows, and the number as written for the memory.stat rows.
  number value;
};

// meminfoBytes(text, "MemAvailable"): the first such line decides.
const LineCase kMeminfoCases[] = {
    {"Padded", "MemTotal:  1 kB\nMemAvailable:   12 kB\n", 12 * 1024},
    {"TabSeparated", "MemAvailable:\t3\tkB", 3 * 1024},
    {"Missing", "MemTotal: 1 kB\n", std::nullopt},
    {"OtherUnit", "MemAvailable: 1000 MB\n", std::nullopt},
    {"NoUnit", "MemAvailable: 1000\n", std::nullopt},
    {"ExtraField", "MemAvailable: 1 kB x\n", std::nullopt},
    {"TooManyKibibytes", "MemAvailable: 18014398509481984 kB\n", std::nullopt},
    {"FirstLineMalformed", "MemAvailable: x kB\nMemAvailable: 5 kB\n", std::nullopt},
    {"LongerKey", "MemAvailableX: 9 kB\nMemAvailable: 5 kB\n", 5 * 1024},
    // "\v" and "\r" are no blanks here: these lines have another key.
    {"VerticalTabAfterTheKey", "MemAvailable:\v5 kB\nMemAvailable: 7 kB\n", 7 * 1024},
    {"CarriageReturnAfterTheKey", "MemAvailable:\r\nMemAvailable: 7 kB\n", 7 * 1024},
    {"VerticalTabBeforeTheNumber", "MemAvailable: \v5 kB\n", std::nullopt},
};

class MeminfoLine : public testing::TestWithParam<LineCase> {};

// The kB figure is multiplied by 1024, so 12 kB gives 12288. 18014398509481984 kB is 2^54 * 2^10 =
// 2^64 bytes, one more than 64 bits hold, and gives nothing instead of wrapping to 0. Once a line
// has the key, a fault in it ends the search: "x kB" gives nothing although a good line follows,
// whereas a line with a longer key is passed over.
TEST_P(MeminfoLine, GivesTheFirstKeyLineInBytes) {
  EXPECT_EQ(meminfoBytes(GetParam().text, "MemAvailable"), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Cases, MeminfoLine, testing::ValuesIn(kMeminfoCases), byCaseName());

// memoryStatNumber(text, "inactive_file").
const LineCase kStatCases[] = {
    {"AmongOthers", "anon 1\nactive_file 2\ninactive_file 3\nfile 4\n", 3},
    {"LastWithoutNewline", "anon 1\ninactive_file 3", 3},
    {"Missing", "anon 1\n", std::nullopt},
    {"OnlyALongerKey", "total_inactive_file 3\ninactive_filex 4\n", std::nullopt},
    {"ALongerKeyRunIntoItsValue", "inactive_fileX3\n", std::nullopt},
    {"TwoSpaces", "inactive_file  3\n", std::nullopt},
    {"Tab", "inactive_file\t3\n", std::nullopt},
    {"FirstLineMalformed", "inactive_file 3k\ninactive_file 3\n", std::nullopt},
    {"NoValue", "inactive_file \n", std::nullopt},
};

class MemoryStatLine : public testing::TestWithParam<LineCase> {};

// Stricter than the meminfo lookup: exactly one space parts key and value, so a tab or a second
// space gives nothing. The key has to match from the start of the line and in full, which rules
// out both "total_inactive_file 3" and "inactive_filex 4". A malformed first match is final here
// too: "3k" is not skipped in favour of the 3 on the next line.
TEST_P(MemoryStatLine, GivesTheFirstKeyLine) {
  EXPECT_EQ(memoryStatNumber(GetParam().text, "inactive_file"), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Cases, MemoryStatLine, testing::ValuesIn(kStatCases), byCaseName());

// A mountinfo field and what it decodes to, or nothing: the kernel writes
// only a space, tab, newline and backslash as three octal digits.
struct EscapeCase {
  const char* name;
  std::string field;
  std::optional<std::string> decoded;
};

// A single bad escape refuses the whole field, as "/a\04" shows with its two digits. A decoded NUL
// is kept as a byte of the result, so the expected value needs the s suffix to hold it.
const EscapeCase kEscapeCases[] = {
    {"Plain", "/sys/fs/cgroup", "/sys/fs/cgroup"},
    {"Space", "/a\\040b", "/a b"},
    {"TabNewlineBackslash", "\\011\\012\\134", "\t\n\\"},
    {"HighestByte", "\\377", "\xff"},
    {"Nul", "/a\\000", "/a\0"s},
    {"AboveAByte", "/a\\400", std::nullopt},
    {"TwoDigits", "/a\\04", std::nullopt},
    {"NotOctal", "/a\\08x", std::nullopt},
    {"LoneBackslash", "/a\\", std::nullopt},
};

class UnescapeMountField : public testing::TestWithParam<EscapeCase> {};

TEST_P(UnescapeMountField, DecodesOnlyWhatTheKernelWrites) {
  EXPECT_EQ(unescapeMountField(GetParam().field), GetParam().decoded);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnescapeMountField, testing::ValuesIn(kEscapeCases), byCaseName());

// A path and its components, or nothing where joining it below a directory
// could lead elsewhere.
struct PathCase {
  const char* name;
  std::string path;
  std::optional<std::vector<std::string>> components;
};

// Only a component that is exactly ".." is refused, so "a..b" and "..." stay as names. "/a/.." is
// not resolved to "/" but gives nothing, while empty and "." components are dropped: "/a//b/./"
// gives "a", "b".
const PathCase kPathCases[] = {
    {"Slash", "/", std::vector<std::string>{}},
    {"Plain", "/user.slice/session-3.scope",
     std::vector<std::string>{"user.slice", "session-3.scope"}},
    {"EmptyAndDotLeftOut", "/a//b/./", std::vector<std::string>{"a", "b"}},
    {"DotsInAName", "/a..b/...", std::vector<std::string>{"a..b", "..."}},
    {"Relative", "user.slice", std::nullopt},
    {"Empty", "", std::nullopt},
    {"DotDotOfANamespace", "/../sibling", std::nullopt},
    {"DotDotAtTheEnd", "/a/..", std::nullopt},
    {"Nul", "/a\0/b"s, std::nullopt},
};

class AbsolutePathComponents : public testing::TestWithParam<PathCase> {};

TEST_P(AbsolutePathComponents, KeepsAPathBelowWhereItIsJoined) {
  EXPECT_EQ(absolutePathComponents(GetParam().path), GetParam().components);
}

INSTANTIATE_TEST_SUITE_P(Cases, AbsolutePathComponents, testing::ValuesIn(kPathCases),
                         byCaseName());

}  // namespace

/*
 * Checks two parsers of kernel text against tables of input and expected result. One decodes the
 * octal escapes in a mountinfo field, the other splits an absolute path into its components. A row
 * passes only if the whole optional matches, so refused input has to give nothing at all, not the
 * part read before the fault.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "case_name.h"
#include "limits/kernelText.h"

namespace {

using namespace spans;
using namespace std::string_literals;

// A mountinfo field and what it decodes to, or nothing: the kernel writes
// only a space, tab, newline and backslash as three octal digits.
struct EscapeCase {
  const char* name;
  std::string field;
  std::optional<std::string> decoded;
};

// The doubled backslash is C++ quoting: the field itself holds \040, octal for 32, a space. Three
// octal digits can spell more than a byte holds, so \377 (255) decodes and \400 (256) is refused.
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

// "/" gives an empty list, which is a valid result and not the same as nothing. The rows spell out
// the vector type because a bare {} would leave the optional empty.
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

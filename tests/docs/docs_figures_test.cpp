// The README and docs/*.md against the program's own figures: every figure
// they state about the program itself (what a run needs, its element
// count, its labels, its value range, its chunks and workers, the fuzz
// test's default time) must be the program's. The figures are found by the
// form of their claim, not by the current text, so a figure changed on
// either side fails here; what the docs measure (times, a machine's room)
// is left alone.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "case_name.h"
#include "docs_text.h"
#include "driver/benchmark.h"
#include "driver/memoryCheck.h"
#include "driver/reportFormats.h"
#include "input/temperatureRange.h"
#include "memory/elementBytes.h"
#include "memory/prefault.h"
#include "memory_claims.h"
#include "report_format.h"

namespace {

const std::uint64_t kNeed = spans::runBytesNeeded(spans::kElementCount);
const std::uint64_t kArrayBytes = spans::elementBytes(spans::kElementCount);

// A byte count of a gigabyte or more can only be one of the run's: what it
// needs ("<n> bytes needed" always is), or one array's (each array, the
// stack block). Smaller byte counts in the docs are about other things.
TEST(Docs, StateTheRunsByteCounts) {
  const std::vector<document> docs = documents();
  const std::vector<found> all = findAll(docs, std::string(kFigure) + " bytes( needed)?");
  std::size_t needs = 0;
  for (const found& f : all) {
    const std::uint64_t value = figureValue(f.group[1]);
    if (value < 1000000000u) continue;
    if (f.took[2]) {
      ++needs;
      EXPECT_EQ(value, kNeed) << f.where << ": " << f.line;
    } else {
      EXPECT_TRUE(value == kNeed || value == kArrayBytes)
          << f.where << ": " << value << " bytes is neither the run's need (" << kNeed
          << ") nor an array's (" << kArrayBytes << "): " << f.line;
    }
  }
  EXPECT_GT(needs, 0u) << "no \"<n> bytes needed\" found: the pattern no longer finds the figures";
}

// Any statement of what the run needs, in any unit and precision
// (memory_claims.h says which figures are one), is the need at the
// precision written.
TEST(Docs, StateTheNeedInAnyForm) {
  const std::vector<document> docs = documents();
  std::size_t needs = 0;
  for (const document& doc : docs) {
    for (const statement& s : statementsOf(doc)) {
      for (const memoryFigure& f : memoryFigures(s.text)) {
        const std::string fault = memoryFigureFault(f, kNeed, 2 * kArrayBytes);
        EXPECT_EQ(fault, "") << s.where << ": " << s.text;
        needs += f.needWord && fault.empty() && doc.name == "README.md" ? 1 : 0;
      }
    }
  }
  EXPECT_GT(needs, 0u) << "the README states no need: the figures are no longer found";
}

// Sentences as a doc could write them, and whether the rule takes them.
struct NeedSentence {
  const char* name;
  const char* text;
  bool accepted;
};

class DocsNeedSentence : public testing::TestWithParam<NeedSentence> {};

TEST_P(DocsNeedSentence, IsJudgedAtItsPrecision) {
  const NeedSentence& sentence = GetParam();
  const std::vector<memoryFigure> figures = memoryFigures(sentence.text);
  ASSERT_FALSE(figures.empty()) << "no memory figure found in: " << sentence.text;
  std::string faults;
  for (const memoryFigure& f : figures) faults += memoryFigureFault(f, kNeed, 2 * kArrayBytes);
  if (sentence.accepted) {
    EXPECT_EQ(faults, "") << sentence.text;
  } else {
    EXPECT_NE(faults, "") << "accepted, but should not be: " << sentence.text;
  }
}

const NeedSentence kNeedSentences[] = {
    {"TwoDecimalGB", "It needs 17.45 GB of memory it can have now.", true},
    {"OneDecimalGB", "17.4 GB of memory it can have now", true},
    {"GiB", "The run needs 16.25 GiB.", true},
    {"OneDecimalGiB", "It needs 16.2 GiB of memory.", true},
    {"MB", "It needs 17,448 MB of memory.", true},
    {"MiB", "It needs 16640 MiB of memory.", true},
    {"Bytes", "the program asks for 17,448,304,632 bytes and refuses", true},
    {"Gigabytes", "It needs 17.45 gigabytes.", true},
    {"BillionBytes", "It needs 17.4 billion bytes.", true},
    {"SpacedGroups", "It needs 17 448 304 632 bytes.", true},
    {"BytesNeeded", "17448304632 bytes needed, 12884901888 available", true},
    {"TheArrays", "the two arrays (16,777,216 KiB) plus the stack", true},
    {"TheArraysInGiB", "the two arrays alone take 16 GiB", true},
    {"Resident", "peak resident memory — 16,852,532 KiB", true},
    {"TheMachine", "24 GiB of memory, no swap", true},
    {"OneArray", "one prefaulted block of 8,589,934,588 bytes", true},
    {"AMargin", "the arrays and a 256 MiB margin", true},
    {"AnotherNeedLater", "it needs 17.45 GB; the fill test takes 8.6 GB", true},
    {"WrongTenth", "It needs 17.2 GB of memory.", false},
    {"WrongTenthNoWord", "17.2 GB of memory it can have now", false},
    {"RoundGiB", "It needs 16 GiB of memory.", false},
    {"RoundGiBNoWord", "16 GiB of memory it can have now", false},
    {"RoundGB", "The run takes 17 GB of memory.", false},
    {"RoundedDown", "It needs 17.44 GB.", false},
    {"GBForGiB", "It needs 16.25 GB.", false},
    // 8 bytes short of 16.25 GiB, so 16.2 at one decimal.
    {"HalfAGiBUp", "It needs 16.3 GiB.", false},
    {"GiBForGB", "It needs 17.45 GiB.", false},
    {"OneByteShort", "the program asks for 17,448,304,631 bytes", false},
    {"AnArrayAsTheNeed", "It needs 8.6 GB of memory.", false},
    {"WrongGigabytes", "It needs 17.2 gigabytes.", false},
    {"WrongBillionBytes", "It needs 17.2 billion bytes.", false},
    {"WrongSpacedGroups", "It needs 17 179 869 176 bytes.", false},
    {"RoundGibibytes", "16 gibibytes of memory", false},
    {"NarrowSpace", "It needs 17.2\xC2\xA0GB.", false},
    {"TheArraysWrong", "the two arrays (16.5 GiB) plus the stack", false},
    // The arrays named in the next clause do not excuse the figure.
    {"ArraysInTheNextClause", "17.2 GB of memory: two arrays of 8,589,934,588 bytes", false},
};

INSTANTIATE_TEST_SUITE_P(Sentences, DocsNeedSentence, testing::ValuesIn(kNeedSentences),
                         byCaseName());

// Any other figure of a billion or more is the element count, but for a
// machine's room in a sample refusal ("<n> available"); "2^k − 1" too.
TEST(Docs, StateTheElementCount) {
  const std::vector<document> docs = documents();
  std::size_t counts = 0;
  for (const found& f : findAll(docs, std::string(kFigure) + "( bytes| available)?")) {
    const std::uint64_t value = figureValue(f.group[1]);
    if (value < 1000000000u || f.took[2]) continue;
    ++counts;
    EXPECT_EQ(value, std::uint64_t{spans::kElementCount}) << f.where << ": " << f.line;
  }
  for (const found& f : findAll(docs, "2\\^([0-9]+) ?(−|-) ?1\\b")) {
    ++counts;
    EXPECT_EQ((std::uint64_t{1} << std::stoi(f.group[1])) - 1, std::uint64_t{spans::kElementCount})
        << f.where << ": " << f.line;
  }
  EXPECT_GT(counts, 0u) << "no element count found: the pattern no longer finds the figures";
}

// Smaller facts, each by the form the docs state it in: the value range,
// the memory margin, the chunks and the workers' cap.
struct SmallFact {
  const char* name;
  const char* pattern;  // each capture a figure
  std::vector<std::uint64_t> values;
  const char* home;  // the document that must state it
};

class DocsSmallFact : public testing::TestWithParam<SmallFact> {};

TEST_P(DocsSmallFact, IsTheProgramsOwn) {
  const SmallFact& fact = GetParam();
  const std::vector<found> all = findAll(documents(), fact.pattern);
  for (const found& f : all) {
    for (std::size_t k = 0; k < fact.values.size(); ++k) {
      EXPECT_EQ(figureValue(f.group[k + 1]), fact.values[k]) << f.where << ": " << f.line;
    }
  }
  EXPECT_GT(countIn(all, fact.home), 0u) << fact.home << " states no " << fact.name;
}

const SmallFact kSmallFacts[] = {
    {"RandomValues",
     "rand\\(\\) % ([0-9]+) \\+ ([0-9]+)",
     {std::uint64_t{spans::kTemperatureValues}, std::uint64_t{spans::kLowestTemperature}},
     "README.md"},
    {"Range",
     "integers from ([0-9]+) to ([0-9]+)",
     {std::uint64_t{spans::kLowestTemperature}, std::uint64_t{spans::kHighestTemperature}},
     "README.md"},
    {"Margin", "([0-9]+) MiB margin", {spans::kRunMarginBytes >> 20}, "README.md"},
    {"Chunks", "([0-9]+) MiB chunks", {spans::kPrefaultChunkBytes >> 20}, "docs/performance.md"},
    {"Workers",
     "per core[,;]? \\(?at most ([0-9]+)",
     {spans::kMaxPrefaultWorkers},
     "docs/performance.md"},
};

INSTANTIATE_TEST_SUITE_P(Facts, DocsSmallFact, testing::ValuesIn(kSmallFacts), byCaseName());

// Fenced ```text blocks whose every line is "<label>: <seconds>s" are
// sample output, and must be the program's three lines.
TEST(Docs, SampleOutputHasTheProgramsLines) {
  const std::vector<document> docs = documents();
  const std::regex sampleLine("[^:]+: -?[0-9]+\\.[0-9]+s");
  std::size_t samples = 0;
  for (const document& doc : docs) {
    for (std::size_t i = 0; i < doc.lines.size(); ++i) {
      if (doc.lines[i] != "```text") continue;
      std::string block;
      bool sample = true;
      std::size_t j = i + 1;
      for (; j < doc.lines.size() && doc.lines[j] != "```"; ++j) {
        sample = sample && std::regex_match(doc.lines[j], sampleLine);
        block += doc.lines[j] + "\n";
      }
      if (sample && !block.empty()) {
        ++samples;
        EXPECT_TRUE(std::regex_match(block, kReportLines))
            << doc.name << ":" << i + 1 << ": not the program's report:\n"
            << block;
      }
      i = j;
    }
  }
  EXPECT_GT(samples, 0u) << "no sample output found";
}

std::string labelOf(const char* format) {
  const std::string line(format);
  return line.substr(0, line.find(": "));
}

// "How to read the output": one row per line, in the program's order.
TEST(Docs, OutputTableNamesTheProgramsLines) {
  const std::vector<std::vector<std::string>> rows = tableRows(readme(documents()), "Line");
  const std::vector<std::string> labels = {labelOf(spans::kInputLine),
                                           labelOf(spans::kBackwardScanLine),
                                           labelOf(spans::kStackPassLine)};
  ASSERT_EQ(rows.size(), labels.size()) << "the README's table of output lines";
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const std::vector<std::string> spans = codeSpans(rows[k][0]);
    ASSERT_FALSE(spans.empty()) << rows[k][0];
    EXPECT_EQ(spans[0], labels[k]);
  }
}

// The build options table gives the fuzz test's time as its CMake default.
TEST(Docs, BuildOptionsGiveTheFuzzTimesDefault) {
  bool stated = false;
  for (const std::vector<std::string>& row : tableRows(readme(documents()), "Option")) {
    if (row.size() < 2 || row[0] != "`SPANS_FUZZ_SECONDS`") continue;
    stated = true;
    EXPECT_EQ(row[1], "`" + std::to_string(SPANS_FUZZ_SECONDS_DEFAULT) + "`");
  }
  EXPECT_TRUE(stated) << "the README's build options table has no SPANS_FUZZ_SECONDS row";
}

}  // namespace

// What the program prints is what a newcomer looks for first: the sample
// output, the table that reads it and the two commands (build and run;
// build and run every test) all sit on the README's first screen.
TEST(Docs, ReadmeShowsTheOutputOnItsFirstScreen) {
  constexpr std::size_t kFirstScreenLines = 50;
  const std::vector<document> docs = documents();
  const document& page = readme(docs);
  const auto lineOf = [&page](const std::string& text, bool whole) {
    for (std::size_t i = 0; i < page.lines.size(); ++i) {
      const std::string& line = page.lines[i];
      if (whole ? line == text : line.find(text) != std::string::npos) return i + 1;
    }
    return std::size_t{0};
  };
  std::vector<std::size_t> tableLines;
  tableRows(page, "Line", &tableLines);
  // The sample's closing fence: the whole block must be there.
  std::size_t sampleEnd = 0;
  for (std::size_t i = lineOf("```text", true); sampleEnd == 0 && i > 0 && i < page.lines.size();
       ++i) {
    if (page.lines[i] == "```") sampleEnd = i + 1;
  }
  const struct {
    const char* what;
    std::size_t line;
  } parts[] = {
      {"the command that builds and runs the program",
       lineOf("&& build/src/temperature-spans", false)},
      {"the sample output", sampleEnd},
      {"the output table's last row", tableLines.empty() ? 0 : tableLines.back()},
      {"the command that builds and runs every test", lineOf("&& ctest --preset release", false)},
  };
  for (const auto& part : parts) {
    EXPECT_GT(part.line, 0u) << "README.md has no " << part.what;
    EXPECT_LE(part.line, kFirstScreenLines)
        << "README.md:" << part.line << ": " << part.what << " is below the first screen";
  }
}

// The README is a newcomer's first read: what each part does in detail
// lives in its header's contract, so the page stays short enough to read
// in one sitting.
TEST(Docs, ReadmeStaysShort) {
  constexpr std::size_t kReadmeMostLines = 250;
  const std::vector<document> docs = documents();
  const document& page = readme(docs);
  ASSERT_FALSE(page.lines.empty()) << "README.md was not read";
  EXPECT_LE(page.lines.size(), kReadmeMostLines)
      << "README.md has " << page.lines.size() << " lines; say it in a header instead";
}

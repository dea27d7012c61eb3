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
#include "memory/commit.h"
#include "memory/elementBytes.h"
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

// Gigabytes with two decimals are the need, rounded: "17.45 GB of memory".
TEST(Docs, StateTheNeedInGigabytes) {
  const std::vector<document> docs = documents();
  char expected[32];
  std::snprintf(expected, sizeof expected, "%.2f", static_cast<double>(kNeed) / 1e9);
  const std::vector<found> all = findAll(docs, "([0-9]+\\.[0-9]{2}) GB");
  for (const found& f : all) {
    EXPECT_EQ(f.group[1], expected) << f.where << ": " << f.line;
  }
  EXPECT_GT(countIn(all, "README.md"), 0u) << "no two-decimal GB figure in the README";
}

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
  EXPECT_GT(countIn(all, "README.md"), 0u) << "the README states no " << fact.name;
}

const SmallFact kSmallFacts[] = {
    {"RandomValues",
     "rand\\(\\) % ([0-9]+) \\+ ([0-9]+)",
     {std::uint64_t{spans::kTemperatureValues}, std::uint64_t{spans::kLowestTemperature}}},
    {"Range",
     "integers from ([0-9]+) to ([0-9]+)",
     {std::uint64_t{spans::kLowestTemperature}, std::uint64_t{spans::kHighestTemperature}}},
    {"Margin", "([0-9]+) MiB margin", {spans::kRunMarginBytes >> 20}},
    {"Chunks", "([0-9]+) MiB chunks", {spans::kCommitChunkBytes >> 20}},
    {"Workers", "per core[,;]? \\(?at most ([0-9]+)", {spans::kMaxCommitWorkers}},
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

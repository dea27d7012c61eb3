// docs/performance.md's prose states no figure its data does not hold:
// every figure outside the generated tables must be in a table of the
// page or in a data file under docs/ (runs.json, bench.json, and the
// placement data once it has been measured). A figure from an earlier
// revision, or a clock rate worked out by hand, fails here.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "case_name.h"
#include "docs_text.h"
#include "file_text.h"
#include "prose_figures.h"

namespace {

const std::filesystem::path kRoot(SPANS_SOURCE_DIR);

// Every figure the data files under docs/ hold; a data file the page's
// tables need that cannot be read fails the test.
std::set<std::string> docsDataFigures() {
  std::set<std::string> figures;
  for (const char* name : {"runs.json", "bench.json", "placement.json"}) {
    const std::filesystem::path path = kRoot / "docs" / name;
    const std::optional<std::string> text = fileText(path.string());
    if (!text) {
      // The placement data exists once it has been measured; the others always.
      EXPECT_EQ(std::string(name), "placement.json") << "cannot read " << path.string();
      continue;
    }
    const std::set<std::string> some = dataFigures(*text, benchmarkBookkeeping());
    EXPECT_FALSE(some.empty()) << path.string() << " holds no figure: its numbers are not found";
    figures.insert(some.begin(), some.end());
  }
  return figures;
}

TEST(DocsProseFigures, ThePagesProseStatesOnlyFiguresItsDataHolds) {
  const std::optional<std::string> text = fileText((kRoot / "docs" / "performance.md").string());
  ASSERT_TRUE(text) << "cannot read docs/performance.md";
  const pageParts parts = splitPage(linesOf(*text));
  for (const std::string& fault : parts.faults) ADD_FAILURE() << "docs/performance.md: " << fault;
  std::size_t proseFigures = 0;
  for (const auto& line : parts.prose) proseFigures += figuresIn(line.second).size();
  std::size_t tableFigures = 0;
  for (const std::string& line : parts.tables) tableFigures += figuresIn(line).size();
  // The page states a few program facts in its prose and many figures in
  // its tables: none found means the patterns no longer find them.
  EXPECT_GT(proseFigures, 0u) << "no figure found in the prose";
  EXPECT_GT(tableFigures, 50u) << "hardly a figure found in the tables";
  for (const std::string& unheld : unheldFigures(parts, docsDataFigures())) {
    ADD_FAILURE() << "docs/performance.md:" << unheld
                  << " is in no table of the page and in no data file under docs/";
  }
}

// A page of one table and one line of prose, against data holding a few
// figures: what the check takes and refuses.
struct ProseCase {
  const char* name;
  const char* prose;
  bool accepted;
};

class DocsProseFigure : public testing::TestWithParam<ProseCase> {};

TEST_P(DocsProseFigure, IsJudgedByTheTablesAndTheData) {
  const ProseCase& c = GetParam();
  const std::vector<std::string> page = {
      "# Performance",
      "",
      c.prose,
      "",
      "<!-- table: growth -->",
      "Revision `abc1234`, 2027-01-05, `build/bench/spans_bench --benchmark_repetitions=3`",
      "",
      "| Phase | n = 2^24 | ratio |",
      "|---|---:|---:|",
      "| stack pass | 2,081 | 1.88 |",
      "| backward scan | 0.40 | 1.00 |",
      "<!-- end table -->",
      "",
      "```sh",
      "taskset -c 5 build/bench/spans_bench --benchmark_min_time=0.5",
      "```",
  };
  const std::set<std::string> data = dataFigures(
      R"({"record": {"command": "fill-timing 2147483647 5 fill"}, "elements": 2147483647,
          "seconds": [0.393123, 0.3912], "family_index": 21, "big": 1.5e+02,
          "context": {"prefault_chunk_mib": "64"}})",
      benchmarkBookkeeping());
  const pageParts parts = splitPage(page);
  EXPECT_TRUE(parts.faults.empty());
  std::string unheld;
  for (const std::string& u : unheldFigures(parts, data)) unheld += u + "\n";
  if (c.accepted) {
    EXPECT_EQ(unheld, "") << c.prose;
  } else {
    EXPECT_NE(unheld, "") << "taken, but neither a table nor the data holds it: " << c.prose;
  }
}

const ProseCase kProseCases[] = {
    {"AClockRateByHand", "From the clock a dependent loop shows here (3.95 GHz) that is", false},
    {"CyclesFromAnotherRevision", "that is 10.0 cycles per vector, 12.3 before", false},
    {"InstructionCounts", "21 instructions besides register copies (26 before)", false},
    {"ABookkeepingIndexIsNoFigure", "21 rows", false},
    {"ARatioNoTableShows", "the page says 1.60x", false},
    {"APowerNoTableShows", "past every cache (2^26)", false},
    {"AFigureOfATable", "it takes 2,081 faults in the pass", true},
    {"AFigureOfATableWrittenPlain", "it takes 2081 faults in the pass", true},
    {"ARatioOfATable", "the fill is 1.88x the store limit", true},
    {"TheSameValueToAnotherPrecision", "a fill at the limit would read 1 there", true},
    {"ATableHeadersPower", "at 2^24 elements", true},
    {"TheElementCountFromTheData", "the run's 2^31 − 1 elements", true},
    {"TheElementCountAsWritten", "all 2,147,483,647 elements", true},
    {"AFigureInADataString", "in 64 MiB chunks", true},
    {"ASecondsFigureFromTheData", "one fill took 0.3912 s", true},
    {"AnExponentsMantissaIsNoFigure", "1.5 of them", false},
    {"AUnitJoinedToAFigure", "a 32KiB cache", false},
    {"NamesWithDigits", "AVX-512 on x86-64 with -O3 and SSE2, 32-byte lines, g++ 12.2.0", true},
    {"ACodeSpanIsACommand", "run `scripts/compare_whole_run.sh 7` to see", true},
    {"ALinkTarget", "see [the plot](growth2.png)", true},
    {"NoFigure", "a few dozen huge-page faults", true},
};

INSTANTIATE_TEST_SUITE_P(Sentences, DocsProseFigure, testing::ValuesIn(kProseCases), byCaseName());

// A marker left open hides the rest of the page from the check, and an
// end with no start shows one was lost: both are faults.
TEST(DocsProseFigures, UnbalancedMarkersAreFaults) {
  const pageParts open = splitPage({"<!-- table: growth -->", "| a | 3.95 |", "3.95 GHz"});
  ASSERT_EQ(open.faults.size(), 1u);
  EXPECT_NE(open.faults[0].find("line 1"), std::string::npos) << open.faults[0];
  const pageParts stray = splitPage({"3.95 GHz", "<!-- end table -->"});
  ASSERT_EQ(stray.faults.size(), 1u);
  EXPECT_NE(stray.faults[0].find("line 2"), std::string::npos) << stray.faults[0];
  const pageParts nested =
      splitPage({"<!-- table: a -->", "<!-- table: b -->", "<!-- end table -->"});
  EXPECT_EQ(nested.faults.size(), 1u);
}

}  // namespace

// The README and docs/*.md against the program: every figure they state
// about the program itself (what a run needs, its element count, its
// labels, its exit statuses, its value range, its chunks and workers, the
// fuzz test's default time) must be the program's own. The figures are
// found by the form of their claim, not by the current text, so a figure
// that is changed on either side fails here; what the docs measure (times,
// a machine's room) is left alone.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "case_name.h"
#include "driver/benchmark.h"
#include "driver/exitStatus.h"
#include "driver/memoryCheck.h"
#include "driver/phases.h"
#include "driver/reportFormats.h"
#include "file_text.h"
#include "flushed_text.h"
#include "full_device.h"
#include "held_arrays.h"
#include "input/temperatureRange.h"
#include "memory/commit.h"
#include "memory/elementBytes.h"
#include "messages/allocationFailure.h"
#include "messages/exitStatuses.h"
#include "messages/messagePrefix.h"
#include "refusal_pattern.h"
#include "report_format.h"
#include "stack/stackF.h"
#include "wrong_pass.h"

namespace {

struct document {
  std::string name;  // relative to the source directory
  std::vector<std::string> lines;
};

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (const char c : text) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else if (c != '\r') {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// README.md and every docs/*.md; a document that cannot be read fails the
// test that asks for it.
std::vector<document> documents() {
  const std::filesystem::path root(SPANS_SOURCE_DIR);
  std::vector<std::string> names = {"README.md"};
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(root / "docs", error)) {
    if (entry.path().extension() == ".md") names.push_back("docs/" + entry.path().filename().string());
  }
  EXPECT_FALSE(error) << "cannot list " << (root / "docs").string() << ": " << error.message();
  std::vector<document> docs;
  for (const std::string& name : names) {
    const std::optional<std::string> text = fileText((root / name).string());
    if (!text) {
      ADD_FAILURE() << "cannot read " << (root / name).string();
      continue;
    }
    docs.push_back({name, linesOf(*text)});
  }
  return docs;
}

const document& readme(const std::vector<document>& docs) {
  static const document none{"README.md (unread)", {}};
  return !docs.empty() && docs[0].name == "README.md" ? docs[0] : none;
}

// A figure as the docs write it, plain or in groups of three digits.
const char kFigure[] = "([0-9]{1,3}(?:,[0-9]{3})+|[0-9]+)";

std::uint64_t figureValue(std::string figure) {
  std::string digits;
  for (const char c : figure) {
    if (c != ',') digits += c;
  }
  return std::stoull(digits);
}

// One match of a pattern in the documents: its groups (group 0 the whole
// match; an empty one where a group took no part) and where it was found.
struct found {
  std::string where;  // "<document>:<line>"
  std::vector<std::string> group;
  std::vector<bool> took;  // whether each group took part
  std::string line;
};

std::vector<found> findAll(const std::vector<document>& docs, const std::string& pattern) {
  std::vector<found> all;
  const std::regex re(pattern);
  for (const document& doc : docs) {
    for (std::size_t i = 0; i < doc.lines.size(); ++i) {
      const std::string& line = doc.lines[i];
      for (auto it = std::sregex_iterator(line.begin(), line.end(), re);
           it != std::sregex_iterator(); ++it) {
        found f{doc.name + ":" + std::to_string(i + 1), {}, {}, line};
        for (const auto& group : *it) {
          f.group.push_back(group.str());
          f.took.push_back(group.matched);
        }
        all.push_back(std::move(f));
      }
    }
  }
  return all;
}

std::size_t countIn(const std::vector<found>& all, const std::string& name) {
  std::size_t count = 0;
  for (const found& f : all) count += f.where.rfind(name + ":", 0) == 0 ? 1 : 0;
  return count;
}

const std::uint64_t kNeed = runBytesNeeded(kElementCount);
const std::uint64_t kArrayBytes = elementBytes(kElementCount);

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
    EXPECT_EQ(value, std::uint64_t{kElementCount}) << f.where << ": " << f.line;
  }
  for (const found& f : findAll(docs, "2\\^([0-9]+) ?(−|-) ?1\\b")) {
    ++counts;
    EXPECT_EQ((std::uint64_t{1} << std::stoi(f.group[1])) - 1, std::uint64_t{kElementCount})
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
     {std::uint64_t{kTemperatureValues}, std::uint64_t{kLowestTemperature}}},
    {"Range",
     "integers from ([0-9]+) to ([0-9]+)",
     {std::uint64_t{kLowestTemperature}, std::uint64_t{kHighestTemperature}}},
    {"Margin", "([0-9]+) MiB margin", {kRunMarginBytes >> 20}},
    {"Chunks", "([0-9]+) MiB chunks", {kCommitChunkBytes >> 20}},
    {"Workers", "per core[,;]? \\(?at most ([0-9]+)", {kMaxCommitWorkers}},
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

// The cells of a Markdown table row, trimmed; nothing for a line that is
// not one.
std::vector<std::string> cellsOf(const std::string& line) {
  std::vector<std::string> cells;
  if (line.empty() || line[0] != '|') return cells;
  std::string cell;
  for (std::size_t i = 1; i < line.size(); ++i) {
    if (line[i] == '|') {
      const auto first = cell.find_first_not_of(' ');
      const auto last = cell.find_last_not_of(' ');
      cells.push_back(first == std::string::npos ? "" : cell.substr(first, last - first + 1));
      cell.clear();
    } else {
      cell += line[i];
    }
  }
  return cells;
}

// The body rows of the first table whose header's first cell is `header`.
std::vector<std::vector<std::string>> tableRows(const document& doc, const std::string& header,
                                                std::vector<std::size_t>* lineNumbers = nullptr) {
  std::vector<std::vector<std::string>> rows;
  for (std::size_t i = 0; i < doc.lines.size(); ++i) {
    const std::vector<std::string> cells = cellsOf(doc.lines[i]);
    if (cells.empty() || cells[0] != header) continue;
    for (std::size_t j = i + 2; j < doc.lines.size(); ++j) {
      std::vector<std::string> row = cellsOf(doc.lines[j]);
      if (row.empty()) break;
      rows.push_back(std::move(row));
      if (lineNumbers != nullptr) lineNumbers->push_back(j + 1);
    }
    break;
  }
  return rows;
}

// The backticked texts of a cell.
std::vector<std::string> codeSpans(const std::string& cell) {
  std::vector<std::string> spans;
  for (std::size_t open = cell.find('`'); open != std::string::npos;) {
    const std::size_t close = cell.find('`', open + 1);
    if (close == std::string::npos) break;
    spans.push_back(cell.substr(open + 1, close - open - 1));
    open = cell.find('`', close + 1);
  }
  return spans;
}

std::string labelOf(const char* format) {
  const std::string line(format);
  return line.substr(0, line.find(": "));
}

// "How to read the output": one row per line, in the program's order.
TEST(Docs, OutputTableNamesTheProgramsLines) {
  const std::vector<std::vector<std::string>> rows = tableRows(readme(documents()), "Line");
  const std::vector<std::string> labels = {labelOf(kInputLine), labelOf(kBackwardScanLine),
                                           labelOf(kStackPassLine)};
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

// One row of the README's exit statuses table.
struct statusRow {
  std::size_t line;
  int status;
  std::vector<std::string> errors;  // the backticked texts of its standard-error cell
  bool matched = false;
};

std::vector<statusRow> exitStatusRows() {
  std::vector<std::size_t> lines;
  const std::vector<std::vector<std::string>> rows = tableRows(readme(documents()), "Status", &lines);
  std::vector<statusRow> statusRows;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    EXPECT_EQ(rows[k].size(), 3u) << "README.md:" << lines[k];
    if (rows[k].size() < 3) continue;
    statusRows.push_back({lines[k], std::stoi(rows[k][0]), codeSpans(rows[k][2])});
  }
  return statusRows;
}

// A stated standard-error line up to its first figure or placeholder: the
// rest is a sample ("8589934588 bytes", "<a>").
std::string fixedHead(const std::string& stated) {
  return stated.substr(0, stated.find_first_of("0123456789<"));
}

// Marks the row that gives `status` for a run that wrote `error` on
// standard error: one that says "nothing" for no line, or one of whose
// stated lines `error` starts with.
void expectRowFor(std::vector<statusRow>& rows, const char* what, int status,
                  const std::string& error) {
  for (statusRow& row : rows) {
    if (row.status != status) continue;
    bool fits = error.empty() && row.errors.empty();
    for (const std::string& stated : row.errors) {
      const std::string head = fixedHead(stated);
      fits = fits || (!head.empty() && error.rfind(head, 0) == 0);
    }
    if (fits) {
      row.matched = true;
      return;
    }
  }
  ADD_FAILURE() << "the README's exit statuses give no row for " << what << ": status " << status
                << ", standard error \"" << error << "\"";
}

// What finishRun gives for an outcome: its status and its standard error.
struct ending {
  int status;
  std::string error;
};

ending finished(const runOutcome& outcome) {
  std::FILE* const err = std::tmpfile();
  EXPECT_NE(err, nullptr);
  if (err == nullptr) return {-1, ""};
  const int status = finishRun(outcome, err);
  std::fflush(err);
  ending end{status, flushedText(err)};
  std::fclose(err);
  if (!end.error.empty() && end.error.back() == '\n') end.error.pop_back();
  return end;
}

// Every way the program ends, run for real at a small size (the allocation
// failure worded as allocateArrays words it), has its row with its status,
// and every row is one of them.
TEST(Docs, ExitStatusesAreThoseTheProgramEndsWith) {
  if (const char* why = fullDeviceUnsupported()) GTEST_SKIP() << why;
  std::vector<statusRow> rows = exitStatusRows();
  ASSERT_FALSE(rows.empty()) << "no exit statuses table in the README";
  std::FILE* const out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  {
    HeldArrays held(1000);
    const ending normal = finished(runPhases(held.arrays, out));
    expectRowFor(rows, "a normal run", normal.status, normal.error);
    const ending disagree = finished(runPhases(held.arrays, out, {temperatureUnoptimized, stackPassOneOff}));
    expectRowFor(rows, "passes that disagree", disagree.status, disagree.error);
    std::FILE* const full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    const ending lost = finished(runPhases(held.arrays, full));
    std::fclose(full);
    expectRowFor(rows, "a lost report", lost.status, lost.error);
  }
  const runOutcome refusedRun = runBenchmark(1000, out, {{0, "a test's limit"}});
  const ending refused = finished(refusedRun);
  expectRowFor(rows, "a memory refusal", refused.status, refused.error);
  const ending unallocated = finished(
      {runEnd::memoryRefused, allocationFailure("the temperature array", kArrayBytes), {}});
  expectRowFor(rows, "an array that cannot be allocated", unallocated.status, unallocated.error);
  std::fclose(out);

  // The stack's own exits, in children: the row with the stack's status
  // must state what the exit writes.
  struct stackExit {
    const char* what;
    int status;
    void (*exit)();
  };
  const stackExit stackExits[] = {{"a stack overflow", kStatusStackOverflow, stackOverflowExit},
                                  {"a stack underflow", kStatusStackUnderflow, stackUnderflowExit}};
  for (const stackExit& e : stackExits) {
    statusRow* row = nullptr;
    for (statusRow& r : rows) {
      if (r.status == e.status && !r.errors.empty() && row == nullptr) row = &r;
    }
    if (row == nullptr) {
      ADD_FAILURE() << "the README's exit statuses give no row for " << e.what << ": status "
                    << e.status;
      continue;
    }
    const testing::TestResult& result = *testing::UnitTest::GetInstance()->current_test_info()->result();
    const int partsBefore = result.total_part_count();
    EXPECT_EXIT(e.exit(), testing::ExitedWithCode(e.status), "^" + escaped(fixedHead(row->errors[0])))
        << e.what << ", README.md:" << row->line;
    row->matched = result.total_part_count() == partsBefore;
  }

  for (const statusRow& row : rows) {
    EXPECT_TRUE(row.matched) << "README.md:" << row.line << ": status " << row.status
                             << " is not how the program ends there";
  }
}

}  // namespace

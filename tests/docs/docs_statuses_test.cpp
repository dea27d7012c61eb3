// The README's table of exit statuses against the program: every way the
// program ends, run for real, has its row, and every row is one of them.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "docs_text.h"
#include "driver/benchmark.h"
#include "driver/exitStatus.h"
#include "driver/memoryCheck.h"
#include "driver/phases.h"
#include "flushed_text.h"
#include "full_device.h"
#include "held_arrays.h"
#include "memory/elementBytes.h"
#include "messages/allocationFailure.h"
#include "messages/exitStatuses.h"
#include "refusal_pattern.h"
#include "scratch_stream.h"
#include "stack/stackF.h"
#include "wrong_pass.h"

namespace {

// One row of the README's exit statuses table.
struct statusRow {
  std::size_t line;
  int status;
  std::vector<std::string> errors;  // the backticked texts of its standard-error cell
  bool matched = false;
};

std::vector<statusRow> exitStatusRows() {
  std::vector<std::size_t> lines;
  const std::vector<std::vector<std::string>> rows =
      tableRows(readme(documents()), "Status", &lines);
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

// `text` with every run of digits as one '#': a stated sample figure and
// the program's own then compare equal.
std::string figuresAsOne(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (!digit) {
      out += text[i];
    } else if (out.empty() || out.back() != '#') {
      out += '#';
    }
  }
  return out;
}

std::size_t commonPrefix(const std::string& a, const std::string& b) {
  std::size_t k = 0;
  while (k < a.size() && k < b.size() && a[k] == b[k]) ++k;
  return k;
}

// Marks the row that gives `status` for a run that wrote `error` on
// standard error: one that says "nothing" for no line, or the one with a
// stated line `error` starts like (up to its first figure or placeholder)
// and follows furthest, figures aside, so that two rows that share a lead
// are told apart by what comes after it.
void expectRowFor(std::vector<statusRow>& rows, const char* what, int status,
                  const std::string& error) {
  statusRow* best = nullptr;
  std::size_t bestLength = 0;
  const std::string errorShape = figuresAsOne(error);
  for (statusRow& row : rows) {
    if (row.status != status) continue;
    if (error.empty() && row.errors.empty()) {
      best = &row;
      break;
    }
    for (const std::string& stated : row.errors) {
      const std::string head = fixedHead(stated);
      if (head.empty() || error.rfind(head, 0) != 0) continue;
      const std::size_t length = commonPrefix(errorShape, figuresAsOne(stated));
      if (best == nullptr || length > bestLength) {
        best = &row;
        bestLength = length;
      }
    }
  }
  if (best != nullptr) {
    best->matched = true;
    return;
  }
  ADD_FAILURE() << "the README's exit statuses give no row for " << what << ": status " << status
                << ", standard error \"" << error << "\"";
}

// What finishRun gives for an outcome: its status and its standard error.
struct ending {
  int status;
  std::string error;
};

ending finished(const spans::runOutcome& outcome) {
  std::FILE* const err = scratchStream();
  EXPECT_NE(err, nullptr);
  if (err == nullptr) return {-1, ""};
  const int status = spans::finishRun(outcome, err);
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
  std::FILE* const out = scratchStream();
  ASSERT_NE(out, nullptr);
  {
    HeldArrays held(1000);
    const ending normal = finished(spans::runPhases(held.arrays, out));
    expectRowFor(rows, "a normal run", normal.status, normal.error);
    const ending disagree =
        finished(spans::runPhases(held.arrays, out, {temperatureUnoptimized, stackPassOneOff}));
    expectRowFor(rows, "passes that disagree", disagree.status, disagree.error);
    std::FILE* const full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    const ending lost = finished(spans::runPhases(held.arrays, full));
    std::fclose(full);
    expectRowFor(rows, "a lost report", lost.status, lost.error);
  }
  const spans::runOutcome refusedRun = spans::runBenchmark(1000, out, {{0, "a test's limit"}});
  const ending refused = finished(refusedRun);
  expectRowFor(rows, "a memory refusal", refused.status, refused.error);
  const ending unallocated = finished(
      {spans::runEnd::memoryRefused,
       spans::allocationFailure("the temperature array", spans::elementBytes(spans::kElementCount)),
       {}});
  expectRowFor(rows, "an array that cannot be allocated", unallocated.status, unallocated.error);
  // As a 32-bit host refuses; a 64-bit one never words it so.
  const ending beyond =
      finished({spans::runEnd::memoryRefused,
                spans::addressSpaceRefusal(spans::runBytesNeeded(spans::kElementCount)),
                {}});
  expectRowFor(rows, "a run beyond the address space", beyond.status, beyond.error);
  std::fclose(out);

  // The stack's own exits, in children: the row with the stack's status
  // must state what the exit writes.
  struct stackExit {
    const char* what;
    int status;
    void (*exit)();
  };
  const stackExit stackExits[] = {
      {"a stack overflow", spans::kStatusStackOverflow, spans::stackOverflowExit},
      {"a stack underflow", spans::kStatusStackUnderflow, spans::stackUnderflowExit}};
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
    const testing::TestResult& result =
        *testing::UnitTest::GetInstance()->current_test_info()->result();
    const int partsBefore = result.total_part_count();
    EXPECT_EXIT(e.exit(), testing::ExitedWithCode(e.status),
                "^" + escaped(fixedHead(row->errors[0])))
        << e.what << ", README.md:" << row->line;
    row->matched = result.total_part_count() == partsBefore;
  }

  for (const statusRow& row : rows) {
    EXPECT_TRUE(row.matched) << "README.md:" << row.line << ": status " << row.status
                             << " is not how the program ends there";
  }
}

}  // namespace

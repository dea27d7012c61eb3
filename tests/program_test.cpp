/*
 * Launches the built program as a child process and judges it from outside, by wait status and
 * captured output. Each test passes an address-space cap to runProgram, which forks, execs, waits
 * and hands back an Outcome. One test caps the program at 1 GiB and expects a refusal; the other
 * leaves it uncapped and expects a full report, skipping where physical memory is too small.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "memory/physicalMemory.h"
#include "report_format.h"

namespace {

struct Outcome {
  int waitStatus = 0;
  std::string out;
  std::string err;
};

std::string slurp(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Runs the built program with no arguments, its standard output and error
// captured in files; a non-zero cap limits its address space (RLIMIT_AS).
Outcome runProgram(rlim_t addressSpaceCap) {
  // mkstemp overwrites the X's in place, so these must be writable arrays; the finished names are
  // needed again for slurp and unlink.
  char outPath[] = "/tmp/spans-out-XXXXXX";
  char errPath[] = "/tmp/spans-err-XXXXXX";
  const int outFd = mkstemp(outPath);
  const int errFd = mkstemp(errPath);
  EXPECT_GE(outFd, 0);
  EXPECT_GE(errFd, 0);
  const pid_t child = fork();
  if (child == 0) {
    if (addressSpaceCap != 0) {
      // The limit survives exec, so it binds the program while the test process keeps its own.
      const rlimit cap{addressSpaceCap, addressSpaceCap};
      if (setrlimit(RLIMIT_AS, &cap) != 0) _exit(126);
    }
    dup2(outFd, STDOUT_FILENO);
    dup2(errFd, STDERR_FILENO);
    execl(SPANS_PROGRAM_PATH, SPANS_PROGRAM_PATH, static_cast<char*>(nullptr));
    // Reached only if execl fails. _exit skips the exit handlers and stdio buffers inherited from
    // the test process, and 127 matches neither status the tests expect.
    _exit(127);
  }
  Outcome outcome;
  EXPECT_GT(child, 0);
  // Waiting comes before slurp, since the output is complete only once the child has ended.
  EXPECT_EQ(waitpid(child, &outcome.waitStatus, 0), child);
  close(outFd);
  close(errFd);
  outcome.out = slurp(outPath);
  outcome.err = slurp(errPath);
  unlink(outPath);
  unlink(errPath);
  return outcome;
}

constexpr std::uint64_t kArrayBytes = 8589934588u;

TEST(Program, RefusesCleanlyUnderAddressSpaceLimit) {
  const Outcome run = runProgram(rlim_t{1} << 30);
  ASSERT_TRUE(WIFEXITED(run.waitStatus)) << "ended by signal " << WTERMSIG(run.waitStatus);
  EXPECT_EQ(WEXITSTATUS(run.waitStatus), 1);
  EXPECT_EQ(run.out, "");
  // Where physical memory is short, the refusal comes before any allocation.
  const std::string expected = fitsInPhysicalMemory(2 * kArrayBytes, physicalMemoryBytes())
                                   ? "temperature-spans: cannot allocate the temperature array: "
                                     "8589934588 bytes\n"
                                   : "temperature-spans: cannot allocate the temperature and "
                                     "result arrays: 17179869176 bytes";
  // rfind at position 0 matches only a prefix, so further text may follow the expected message.
  EXPECT_EQ(run.err.rfind(expected, 0), 0u) << run.err;
}

TEST(Program, FullSizeRun) {
  // The two arrays plus room for the system and the stack's touched pages.
  const std::uint64_t needed = 2 * kArrayBytes + (std::uint64_t{1} << 30);
  // 17179869176 + 1073741824 = 18253611000 bytes.
  if (physicalMemoryBytes() < needed) {
    GTEST_SKIP() << "the full-size run needs " << needed << " bytes of memory; this machine has "
                 << physicalMemoryBytes();
  }
  const Outcome run = runProgram(0);
  ASSERT_TRUE(WIFEXITED(run.waitStatus)) << "ended by signal " << WTERMSIG(run.waitStatus);
  EXPECT_EQ(WEXITSTATUS(run.waitStatus), 0);
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(std::regex_match(run.out, kReportLines)) << run.out;
  std::printf("%s", run.out.c_str());
}

}  // namespace

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "address_space.h"
#include "file_text.h"
#include "full_size_need.h"
#include "meminfo.h"
#include "memory/elementBytes.h"
#include "messages/allocationFailure.h"
#include "messages/exitStatuses.h"
#include "messages/messagePrefix.h"
#include "program_command.h"
#include "refusal_pattern.h"
#include "report_format.h"

namespace {

struct Outcome {
  int waitStatus = 0;
  std::string out;
  std::string err;
  double seconds = 0;
};

struct Launch {
  rlim_t addressSpaceCap = 0;        // RLIMIT_AS for the program; 0: none
  const char* stdoutPath = nullptr;  // nullptr: a captured file
  // Makes the program the out-of-memory killer's first choice, should a
  // test's staging go wrong, rather than the test or the memory it holds.
  bool firstToBeKilled = true;
};

// Runs the built program with no arguments, through the build's
// cross-compiling emulator where it has one (kProgramCommand), its standard
// output and error captured in files (or standard output sent where the
// launch says).
Outcome runProgram(const Launch& launch) {
  char outPath[] = "/tmp/spans-out-XXXXXX";
  char errPath[] = "/tmp/spans-err-XXXXXX";
  const int capturedOut = mkstemp(outPath);
  const int errFd = mkstemp(errPath);
  EXPECT_GE(capturedOut, 0);
  EXPECT_GE(errFd, 0);
  const int outFd = launch.stdoutPath == nullptr ? capturedOut : open(launch.stdoutPath, O_WRONLY);
  EXPECT_GE(outFd, 0);
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    if (launch.firstToBeKilled) {
      std::ofstream("/proc/self/oom_score_adj") << 1000;
    }
    if (launch.addressSpaceCap != 0) {
      const rlimit cap{launch.addressSpaceCap, launch.addressSpaceCap};
      if (setrlimit(RLIMIT_AS, &cap) != 0) _exit(126);
    }
    dup2(outFd, STDOUT_FILENO);
    dup2(errFd, STDERR_FILENO);
    // execvp: the emulator, when there is one, is named as the build found
    // it, which may be a bare name on the PATH. exec takes the words as
    // non-const only for C's sake; it changes none of them.
    execvp(kProgramCommand[0], const_cast<char* const*>(kProgramCommand));
    _exit(127);
  }
  Outcome outcome;
  EXPECT_GT(child, 0);
  EXPECT_EQ(waitpid(child, &outcome.waitStatus, 0), child);
  outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (outFd != capturedOut) close(outFd);
  close(capturedOut);
  close(errFd);
  outcome.out = fileText(outPath).value_or("");
  outcome.err = fileText(errPath).value_or("");
  unlink(outPath);
  unlink(errPath);
  return outcome;
}

std::string describe(int waitStatus) {
  if (WIFSIGNALED(waitStatus)) return "ended by signal " + std::to_string(WTERMSIG(waitStatus));
  return "exited with " + std::to_string(WEXITSTATUS(waitStatus));
}

// The line for a full-size block that cannot be allocated.
std::string unallocated(const char* what) {
  return spans::kMessagePrefix +
         spans::allocationFailure(what, spans::elementBytes(spans::kElementCount)) + "\n";
}

// Status 1 from exit, not from a signal, and nothing on standard output.
void expectRefusal(const Outcome& run) {
  ASSERT_TRUE(WIFEXITED(run.waitStatus)) << describe(run.waitStatus);
  EXPECT_EQ(WEXITSTATUS(run.waitStatus), spans::kStatusCannotRun);
  EXPECT_EQ(run.out, "");
}

TEST(Program, RefusesWhenTheAddressSpaceCannotHoldTheRun) {
  const std::optional<std::string> beyond = fullSizeBeyondAddressSpace();
  if (!beyond) GTEST_SKIP() << "this build's address space can hold a full-size run";
  checked(*beyond);
  const Outcome run = runProgram(Launch{});
  expectRefusal(run);
  EXPECT_EQ(run.err,
            "temperature-spans: cannot allocate the temperature and result arrays: 17448304632 "
            "bytes needed, more than a 32-bit address space holds\n");
}

TEST(Program, RefusesCleanlyUnderATinyAddressSpaceLimit) {
  if (const auto beyond = fullSizeBeyondAddressSpace()) GTEST_SKIP() << *beyond;
  // The cap is also what keeps this run small should the memory free up
  // between the test's check and the program's: without it, no run.
  if (const char* why = addressSpaceCapUnsupported()) GTEST_SKIP() << why;
  Launch launch;
  launch.addressSpaceCap = rlim_t{1} << 30;
  const std::optional<spans::memoryLimit> shortfall = fullSizeShortfall();
  const Outcome run = runProgram(launch);
  expectRefusal(run);
  if (shortfall) {
    checked("the memory check refuses first: " + why(*shortfall));
    EXPECT_TRUE(std::regex_match(run.err, memoryRefusalBy(shortfall->source))) << run.err;
  } else {
    checked("the memory would do, the 1 GiB address space would not");
    EXPECT_EQ(run.err, unallocated("the temperature array"));
  }
}

TEST(Program, RefusesUpFrontWhenTheStackBlockWouldNotFit) {
  if (const auto beyond = fullSizeBeyondAddressSpace()) GTEST_SKIP() << *beyond;
  if (const auto shortfall = fullSizeShortfall()) GTEST_SKIP() << why(*shortfall);
  // Room for both arrays (16 GiB) but not for the stack pass's 8 GiB block.
  checked("enough memory; a 20 GiB address space holds the arrays, not the stack block");
  Launch launch;
  launch.addressSpaceCap = rlim_t{20} << 30;
  const Outcome run = runProgram(launch);
  expectRefusal(run);
  EXPECT_EQ(run.err, unallocated("the stack block"));
  EXPECT_LT(run.seconds, 10.0) << "the refusal must come before the run, not after it";
  std::printf("%s(after %.2f s)\n", run.err.c_str(), run.seconds);
}

// Holds memory resident in a child process until destroyed, so that what
// the machine can give falls to what the test wants.
class MemoryHolder {
 public:
  explicit MemoryHolder(std::uint64_t bytes) {
    int ready[2];
    if (pipe(ready) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      // Shielded where the system allows it (root with CAP_SYS_RESOURCE);
      // otherwise the program under test is the first to be killed anyway.
      std::ofstream("/proc/self/oom_score_adj") << -1000;
      const auto length = static_cast<std::size_t>(bytes);
      void* block =
          mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (block == MAP_FAILED) _exit(1);
      (void)madvise(block, length, MADV_HUGEPAGE);
      std::memset(block, 1, length);
      const char byte = 1;
      if (write(ready[1], &byte, 1) != 1) _exit(1);
      for (;;) pause();
    }
    close(ready[1]);
    char byte = 0;
    holding_ = pid_ > 0 && read(ready[0], &byte, 1) == 1;
    close(ready[0]);
  }
  ~MemoryHolder() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  MemoryHolder(const MemoryHolder&) = delete;
  MemoryHolder& operator=(const MemoryHolder&) = delete;
  bool holding() const { return holding_; }

 private:
  pid_t pid_ = -1;
  bool holding_ = false;
};

TEST(Program, RefusesInSecondsWhenMemoryIsHeldElsewhere) {
  if (const auto beyond = fullSizeBeyondAddressSpace()) GTEST_SKIP() << *beyond;
  const std::optional<std::uint64_t> available = systemMeminfoBytes("MemAvailable");
  if (!available) GTEST_SKIP() << "no MemAvailable in /proc/meminfo";
  const std::uint64_t leave = std::uint64_t{12} << 30;
  if (*available < leave + (std::uint64_t{1} << 30)) {
    GTEST_SKIP() << "only " << *available << " bytes available: nothing to hold back";
  }
  MemoryHolder holder(*available - leave);
  ASSERT_TRUE(holder.holding()) << "could not hold " << *available - leave << " bytes";

  const std::optional<spans::memoryLimit> shortfall = fullSizeShortfall();
  ASSERT_TRUE(shortfall.has_value()) << "holding memory left enough for a full-size run";
  checked("memory held elsewhere: " + why(*shortfall));
  const Outcome run = runProgram(Launch{});
  expectRefusal(run);
  EXPECT_TRUE(std::regex_match(run.err, memoryRefusalBy(shortfall->source))) << run.err;
  EXPECT_LT(run.seconds, 5.0);
  std::printf("%s(after %.2f s)\n", run.err.c_str(), run.seconds);
}

TEST(Program, ExitsWith1WhenTheReportCannotBeWritten) {
  if (const auto beyond = fullSizeBeyondAddressSpace()) GTEST_SKIP() << *beyond;
  if (const auto shortfall = fullSizeShortfall()) GTEST_SKIP() << why(*shortfall);
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full on this system";
  checked("enough memory; standard output on /dev/full");
  Launch launch;
  launch.stdoutPath = "/dev/full";
  const Outcome run = runProgram(launch);
  ASSERT_TRUE(WIFEXITED(run.waitStatus)) << describe(run.waitStatus);
  EXPECT_EQ(WEXITSTATUS(run.waitStatus), spans::kStatusCannotRun);
  EXPECT_EQ(run.err, "temperature-spans: cannot write the report: No space left on device\n");
  std::printf("%s(after %.2f s)\n", run.err.c_str(), run.seconds);
}

TEST(Program, FullSizeRun) {
  if (const auto beyond = fullSizeBeyondAddressSpace()) GTEST_SKIP() << *beyond;
  if (const auto shortfall = fullSizeShortfall()) GTEST_SKIP() << why(*shortfall);
  checked("enough memory for a full-size run");
  const Outcome run = runProgram(Launch{});
  ASSERT_TRUE(WIFEXITED(run.waitStatus)) << describe(run.waitStatus);
  EXPECT_EQ(WEXITSTATUS(run.waitStatus), spans::kStatusNormalRun);
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(std::regex_match(run.out, kReportLines)) << run.out;
  std::printf("%s(%.1f s in all)\n", run.out.c_str(), run.seconds);
}

}  // namespace

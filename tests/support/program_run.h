#pragma once

// Runs the built program as a user would, on POSIX systems: fork and exec
// under the limits a test sets. Only for test executables that have the
// generated program_command.h (tests/CMakeLists.txt).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>

#include "file_text.h"
#include "memory/elementBytes.h"
#include "messages/allocationFailure.h"
#include "messages/exitStatuses.h"
#include "messages/messagePrefix.h"
#include "program_command.h"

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
  // A cgroup's cgroup.procs, which the started process writes its pid to
  // before it execs, so that the program starts inside that cgroup; "":
  // the test's own. A write that fails ends it with status 125.
  std::string cgroupProcs;
  // Run in the started process once it is in its cgroup and under its
  // limits, with its standard output and error in place, just before the
  // exec: "" lets it go on; any other text is written to its standard
  // error and ends it with kLaunchRefused, so a test can tell its own
  // setup's refusal (skipping, with the text) from the program's run.
  std::function<std::string()> beforeExec;
};

// The status a launch ends with where beforeExec refuses.
constexpr int kLaunchRefused = 124;

// Writes this process's pid to a cgroup.procs file: it moves into that
// cgroup. False where the kernel refuses.
inline bool joinCgroup(const std::string& procs) {
  const int fd = open(procs.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const std::string pid = std::to_string(getpid()) + "\n";
  const bool moved = write(fd, pid.data(), pid.size()) == static_cast<ssize_t>(pid.size());
  return close(fd) == 0 && moved;
}

// Runs the built program with no arguments, through the build's
// cross-compiling emulator where it has one (kProgramCommand), its standard
// output and error captured in files (or standard output sent where the
// launch says).
inline Outcome runProgram(const Launch& launch) {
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
    if (!launch.cgroupProcs.empty() && !joinCgroup(launch.cgroupProcs)) _exit(125);
    if (launch.firstToBeKilled) {
      std::ofstream("/proc/self/oom_score_adj") << 1000;
    }
    if (launch.addressSpaceCap != 0) {
      const rlimit cap{launch.addressSpaceCap, launch.addressSpaceCap};
      if (setrlimit(RLIMIT_AS, &cap) != 0) _exit(126);
    }
    dup2(outFd, STDOUT_FILENO);
    dup2(errFd, STDERR_FILENO);
    if (launch.beforeExec) {
      const std::string refused = launch.beforeExec();
      if (!refused.empty()) {
        [[maybe_unused]] const ssize_t told = write(STDERR_FILENO, refused.data(), refused.size());
        _exit(kLaunchRefused);
      }
    }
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

inline std::string describe(int waitStatus) {
  if (WIFSIGNALED(waitStatus)) return "ended by signal " + std::to_string(WTERMSIG(waitStatus));
  return "exited with " + std::to_string(WEXITSTATUS(waitStatus));
}

// The line for a full-size block that cannot be allocated.
inline std::string unallocated(const char* what) {
  return spans::kMessagePrefix +
         spans::allocationFailure(what, spans::elementBytes(spans::kElementCount)) + "\n";
}

// Status 1 from exit, not from a signal, and nothing on standard output.
inline void expectRefusal(const Outcome& run) {
  ASSERT_TRUE(WIFEXITED(run.waitStatus)) << describe(run.waitStatus);
  EXPECT_EQ(WEXITSTATUS(run.waitStatus), spans::kStatusCannotRun);
  EXPECT_EQ(run.out, "");
}

#pragma once

#include <signal.h>
#include <sys/mman.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

#include "program_run.h"

// Holds memory resident in a child process until destroyed, so that what
// the machine, or a cgroup, can give falls by that much. The child is
// killed and waited for when the record goes.
class MemoryHolder {
 public:
  // `cgroupProcs`: the cgroup.procs the child joins before it touches the
  // memory ("": the test's own cgroup); holding() is false where it cannot.
  explicit MemoryHolder(std::uint64_t bytes, const std::string& cgroupProcs = "") {
    int ready[2];
    if (pipe(ready) != 0) return;
    [[maybe_unused]] const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
#if defined(__linux__)
      // Gone with the test, even one killed before its cleanup runs.
      (void)prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (getppid() != parent) _exit(1);
#endif
      if (!cgroupProcs.empty() && !joinCgroup(cgroupProcs)) _exit(1);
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

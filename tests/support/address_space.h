#pragma once

#include <cstddef>
#include <cstdlib>

#include "memory/pageBytes.h"
#include "sanitizers.h"

#if __has_include(<unistd.h>)
#include <unistd.h>
#endif

#if defined(_POSIX_VERSION)
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <fstream>

// Caps the address space of the calling process at what it holds now plus
// `spare` bytes, so that allocations beyond that fail. For death tests'
// children: the parent's limits are left alone. A cap that cannot be set
// ends the child with status 10, which no test expects.
inline void capAddressSpace(std::size_t spare) {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0;
  statm >> pages;
  const auto cap = static_cast<rlim_t>(pages * spans::pageBytes() + spare);
  const rlimit limit{cap, cap};
  if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(10);
}

// Whether a cap set by capAddressSpace stops allocations here: a child caps
// itself at 64 MiB to spare and must then fail to map 256 MiB. Under an
// emulator such as qemu-user the cap is the emulator's own, not the
// guest's: the mapping succeeds, or the emulator dies. The child asks the
// kernel itself (mmap, what large mallocs use): a compiler may drop a
// malloc whose block is only compared with null, and clang does, which
// would make the cap look as if it never held. Checked once.
inline bool addressSpaceCapHolds() {
  static const bool holds = [] {
    const pid_t child = fork();
    if (child == 0) {
      capAddressSpace(std::size_t{64} << 20);
      void* const block = mmap(nullptr, std::size_t{256} << 20, PROT_READ | PROT_WRITE,
                               MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      _exit(block == MAP_FAILED ? 0 : 1);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
  }();
  return holds;
}
#else
// No address-space cap on this system; never called, as
// addressSpaceCapUnsupported() says so first.
inline void capAddressSpace(std::size_t) { std::_Exit(10); }
inline bool addressSpaceCapHolds() { return false; }
#endif

// Why a test that caps the address space cannot run here, or nullptr where
// it can. Decided by what the system does, not by its name. For GTEST_SKIP.
inline const char* addressSpaceCapUnsupported() {
  if (const char* why = sanitizerBlocksAddressSpaceCap()) return why;
#if !defined(_POSIX_VERSION)
  return "no address-space cap here (setrlimit RLIMIT_AS is POSIX)";
#else
  if (!addressSpaceCapHolds()) {
    return "an address-space cap does not hold here (a child capped at 64 MiB to spare could "
           "still allocate 256 MiB, as under an emulator)";
  }
  return nullptr;
#endif
}

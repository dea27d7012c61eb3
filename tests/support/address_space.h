#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>
#include <fstream>

// Caps the address space of the calling process at what it holds now plus
// `spare` bytes, so that allocations beyond that fail. For death tests'
// children: the parent's limits are left alone. A cap that cannot be set
// ends the child with status 10, which no test expects.
inline void capAddressSpace(std::size_t spare) {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0;
  statm >> pages;
  const auto cap =
      static_cast<rlim_t>(pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) + spare);
  const rlimit limit{cap, cap};
  if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(10);
}

/*
 * Sizes installed memory from two sysconf values, whose -1 on failure must not reach the unsigned
 * product.
 */
#include <unistd.h>

#include "limits/physicalMemory.h"

std::uint64_t physicalMemoryBytes() {
#if defined(_SC_PHYS_PAGES)
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long page = sysconf(_SC_PAGESIZE);
  if (pages > 0 && page > 0) {
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(page);
  }
#endif
  return 0;
}

/*
 * Tests sysconf's signed answer before the cast, which would turn -1 huge.
 */
#include <unistd.h>

#include "memory/pageBytes.h"

namespace spans {

std::size_t pageBytes() {
  const long page = sysconf(_SC_PAGESIZE);
  return page > 0 ? static_cast<std::size_t>(page) : kFallbackPageBytes;
}

}  // namespace spans

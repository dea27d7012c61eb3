/*
 * Takes dwPageSize, not the coarser allocation granularity, as the stride for touching pages.
 */
#include <windows.h>

#include "memory/pageBytes.h"

namespace spans {

std::size_t pageBytes() {
  SYSTEM_INFO info{};
  GetSystemInfo(&info);
  return info.dwPageSize > 0 ? static_cast<std::size_t>(info.dwPageSize) : kFallbackPageBytes;
}

}  // namespace spans

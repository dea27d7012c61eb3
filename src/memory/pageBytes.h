#pragma once

#include <cstddef>

namespace spans {

// The size of the system's base page in bytes, the stride at which the
// prefault touches a block: POSIX sysconf(_SC_PAGESIZE) (pageBytes_posix.cpp),
// Windows GetSystemInfo's dwPageSize (pageBytes_windows.cpp).
// kFallbackPageBytes where the system gives no positive figure. Never
// fails. Cost: one library call (glibc answers from memory, with no system
// call).
std::size_t pageBytes();

// The smallest base page of the systems the program runs on.
inline constexpr std::size_t kFallbackPageBytes = 4096;

}  // namespace spans

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#if __has_include(<unistd.h>)
#include <unistd.h>
#endif

#if defined(_POSIX_VERSION)
#include <sys/mman.h>

// Why page residency cannot be read here, or nullptr. For GTEST_SKIP.
inline const char* residentPagesUnsupported() { return nullptr; }

// Whether each page holding a byte of [begin, begin + bytes) is resident,
// first page first (mincore). The range need not be page aligned: its first
// and last pages count whole. Nothing where mincore fails, which callers
// treat as a failure, never as "no page resident".
inline std::optional<std::vector<bool>> residentPages(const void* begin, std::size_t bytes) {
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(begin) / page * page;
  const std::size_t length = reinterpret_cast<std::uintptr_t>(begin) + bytes - start;
  std::vector<unsigned char> flags((length + page - 1) / page);
  if (mincore(reinterpret_cast<void*>(start), length, flags.data()) != 0) return std::nullopt;
  std::vector<bool> resident;
  for (unsigned char f : flags) resident.push_back((f & 1u) != 0);
  return resident;
}

#else
inline const char* residentPagesUnsupported() {
  return "no mincore here: which pages are resident cannot be read";
}
inline std::optional<std::vector<bool>> residentPages(const void*, std::size_t) {
  return std::nullopt;
}
#endif

// How many pages of residentPages(begin, bytes) are resident; nothing where
// mincore fails.
inline std::optional<std::size_t> residentPageCount(const void* begin, std::size_t bytes) {
  const std::optional<std::vector<bool>> resident = residentPages(begin, bytes);
  if (!resident) return std::nullopt;
  std::size_t count = 0;
  for (bool r : *resident) count += r ? 1 : 0;
  return count;
}

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "memory/pageBytes.h"

#if __has_include(<unistd.h>)
#include <unistd.h>
#endif

#if defined(_POSIX_VERSION)
#include <sys/mman.h>
#elif defined(_WIN32)
#include <windows.h>
// psapi.h needs the types windows.h declares first.
#include <psapi.h>
#endif

// Which pages of a block are resident, read from the system (mincore on
// POSIX, QueryWorkingSetEx on Windows), and fresh blocks none of whose pages
// are, for tests that check what a prefault backs.

// Why page residency cannot be read here, or nullptr. For GTEST_SKIP.
inline const char* residentPagesUnsupported() {
#if defined(_POSIX_VERSION) || defined(_WIN32)
  return nullptr;
#else
  return "neither mincore nor QueryWorkingSetEx here: which pages are resident cannot be read";
#endif
}

// Whether each page holding a byte of [begin, begin + bytes) is resident,
// first page first. The range need not be page aligned: its first and last
// pages count whole; a page is the program's own pageBytes(). Nothing where
// the system call fails, which callers treat as a failure, never as "no
// page resident". Cost: one mincore call; on Windows, where a page is
// not resident, 126 ms of rereads (below).
inline std::optional<std::vector<bool>> residentPages(const void* begin, std::size_t bytes) {
  const std::uintptr_t page = spans::pageBytes();
  const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(begin) / page * page;
  const std::size_t length = reinterpret_cast<std::uintptr_t>(begin) + bytes - start;
  const std::size_t pages = (length + page - 1) / page;
  std::vector<bool> resident;
#if defined(_POSIX_VERSION)
  std::vector<unsigned char> flags(pages);
  if (mincore(reinterpret_cast<void*>(start), length, flags.data()) != 0) return std::nullopt;
  for (unsigned char f : flags) resident.push_back((f & 1u) != 0);
#elif defined(_WIN32)
  // Under wine, QueryWorkingSetEx reads the kernel's /proc/self/pagemap,
  // which shows a page the kernel is moving (compaction moves pages at any
  // time) as not present for that moment: up to 6 ms seen with every core
  // busy, where mincore counts the page resident throughout. So the pages
  // read as not resident are read again after 2, 4, 8 ... 64 ms (126 ms in
  // all; each reading of thousands of pages costs milliseconds under wine).
  // A reading never makes resident a page that nothing wrote, so the
  // rereads hide no page a commit skipped.
  constexpr int kRereads = 6;
  std::vector<std::size_t> notResident(pages);
  for (std::size_t p = 0; p < pages; ++p) notResident[p] = p;
  resident.assign(pages, false);
  for (int reading = 0; reading <= kRereads && !notResident.empty(); ++reading) {
    if (reading > 0) Sleep(DWORD{1} << reading);
    std::vector<PSAPI_WORKING_SET_EX_INFORMATION> info(notResident.size());
    for (std::size_t k = 0; k < notResident.size(); ++k) {
      info[k].VirtualAddress = reinterpret_cast<void*>(start + notResident[k] * page);
    }
    if (!QueryWorkingSetEx(GetCurrentProcess(), info.data(),
                           static_cast<DWORD>(info.size() * sizeof info[0]))) {
      return std::nullopt;
    }
    std::vector<std::size_t> stillNotResident;
    for (std::size_t k = 0; k < notResident.size(); ++k) {
      if (info[k].VirtualAttributes.Valid != 0) {
        resident[notResident[k]] = true;
      } else {
        stillNotResident.push_back(notResident[k]);
      }
    }
    notResident.swap(stillNotResident);
  }
#else
  (void)pages;
  return std::nullopt;
#endif
  return resident;
}

// How many pages of residentPages(begin, bytes) are resident; nothing where
// the system call fails.
inline std::optional<std::size_t> residentPageCount(const void* begin, std::size_t bytes) {
  const std::optional<std::vector<bool>> resident = residentPages(begin, bytes);
  if (!resident) return std::nullopt;
  std::size_t count = 0;
  for (bool r : *resident) count += r ? 1 : 0;
  return count;
}

// A fresh block of `bytes` that the system backs page by page, never with
// huge pages, so that residency is per small page and a prefault that skips
// pages shows: an anonymous mapping advised MADV_NOHUGEPAGE where the
// system has the advice, a VirtualAlloc block on Windows. Nullptr where it
// cannot be had. Release it with releaseFreshBlock.
inline void* freshSmallPageBlock(std::size_t bytes) {
#if defined(_POSIX_VERSION)
  void* const block =
      mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) return nullptr;
#if defined(MADV_NOHUGEPAGE)
  if (madvise(block, bytes, MADV_NOHUGEPAGE) != 0) {
    munmap(block, bytes);
    return nullptr;
  }
#endif
  return block;
#elif defined(_WIN32)
  return VirtualAlloc(nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
#else
  (void)bytes;
  return nullptr;
#endif
}

inline void releaseFreshBlock(void* block, std::size_t bytes) {
  if (block == nullptr) return;
#if defined(_POSIX_VERSION)
  munmap(block, bytes);
#elif defined(_WIN32)
  (void)bytes;
  VirtualFree(block, 0, MEM_RELEASE);
#endif
}

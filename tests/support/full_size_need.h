#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "driver/benchmark.h"
#include "driver/memoryCheck.h"
#include "limits/machineLimits.h"

// What a full-size run asks for, by the program's own count.
inline const std::uint64_t kFullSizeNeed = spans::runBytesNeeded(spans::kElementCount);

// The limit that stops a full-size run on this machine now, or nothing: the
// program's own readers and decision, so that a program test expects what
// the program sees wherever it runs (a container's mounts, a cgroup
// namespace, v1 or v2, a Windows job object). The readers themselves are
// held to fixture trees and handed-in figures by the unit tests and the
// fuzz target.
inline std::optional<spans::memoryRoom> fullSizeShortfall() {
  return spans::memoryShortfall(kFullSizeNeed, spans::machineMemoryLimits());
}

// Why no full-size run can be made in this build whatever the memory: its
// byte count is beyond a size_t (a 32-bit host), and the program says so
// before anything else. Nothing where the addresses can hold it. Decided
// by the widths, not by the program's own memory check, which the program tests
// hold to account. For GTEST_SKIP.
inline std::optional<std::string> fullSizeBeyondAddressSpace() {
  if (sizeof(std::size_t) >= sizeof(kFullSizeNeed)) return std::nullopt;
  return "a " + std::to_string(sizeof(void*) * 8) + "-bit address space cannot hold the " +
         std::to_string(kFullSizeNeed) + " bytes of a full-size run";
}

// Why a full-size run would be refused, for a skip or a test's output.
inline std::string why(const spans::memoryRoom& shortfall) {
  return "a full-size run needs " + std::to_string(kFullSizeNeed) + " bytes; " + shortfall.name +
         " leaves " + std::to_string(shortfall.room);
}

#pragma once

#include <ctime>
#include <optional>

// Calls attempt() until one call starts and ends in the same calendar
// second, at most five times, and gives that second: what time(nullptr)
// said throughout the call. Nothing when the second turned every time.
// For tests of what is seeded from the calendar second.
template <typename Attempt>
std::optional<std::time_t> inOneCalendarSecond(Attempt attempt) {
  for (int tries = 0; tries < 5; ++tries) {
    const std::time_t before = std::time(nullptr);
    attempt();
    if (std::time(nullptr) == before) return before;
  }
  return std::nullopt;
}

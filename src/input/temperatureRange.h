#pragma once

#include <cstdint>

namespace spans {

// The run's temperatures: rand() % 120 + 1, so 120 of them, from 1 to 120.
inline constexpr std::int32_t kTemperatureValues = 120;
inline constexpr std::int32_t kLowestTemperature = 1;
inline constexpr std::int32_t kHighestTemperature = kLowestTemperature + kTemperatureValues - 1;

// The temperature one rand() value gives. Precondition: value >= 0, as
// rand() returns. Constant time.
constexpr std::int32_t temperatureOf(int value) {
  return value % kTemperatureValues + kLowestTemperature;
}

}  // namespace spans

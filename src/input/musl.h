#pragma once

#include <cstdint>

namespace spans {

// musl's rand(): a 64-bit state, srand(s) setting it to s - 1 computed in
// 32-bit unsigned arithmetic and then widened, each call setting
// state = state * 6364136223846793005 + 1 (mod 2^64) and returning
// state >> 33, 0 to 2^31 - 1. srand reaches only the states below 2^32,
// so no fill can hand the state after its values back to rand(): leaving
// rand() where n calls would takes the n calls. The fill recognises this
// generator (its path says so) and fills it by calls.

inline constexpr std::uint64_t kMuslMultiplier = 6364136223846793005u;

constexpr std::uint64_t muslSeeded(unsigned seed) {
  return std::uint64_t{static_cast<std::uint32_t>(seed - 1u)};
}

constexpr std::uint64_t muslNext(std::uint64_t state) { return state * kMuslMultiplier + 1u; }

constexpr int muslOutput(std::uint64_t state) { return static_cast<int>(state >> 33); }

// True when calls right after srand(seed) return values[0 .. count) by
// this generator. Cost: count steps.
inline bool muslFollowsSeed(unsigned seed, const int* values, int count) {
  std::uint64_t state = muslSeeded(seed);
  for (int k = 0; k < count; ++k) {
    if (values[k] != muslOutput(state = muslNext(state))) return false;
  }
  return true;
}

}  // namespace spans

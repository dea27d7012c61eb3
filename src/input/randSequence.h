#pragma once

#include <cstdint>

namespace spans {

// The additive feedback sequence behind the C library's rand() on glibc:
// r[k] = r[k-31] + r[k-3] (mod 2^32), each call returning r[k] >> 1.

inline constexpr int kRandLag = 31;      // r[k-31]; also the words of state: the last 31 values
inline constexpr int kRandShortLag = 3;  // r[k-3]

// The last kRandLag values of the sequence, oldest first.
struct randHistory {
  std::uint32_t r[kRandLag];
};

// Continues the sequence n steps from `history`, writing the value each
// step's rand() would give, reduced as temperatureOf(r >> 1), to out[0..n),
// and leaves in `history` the last kRandLag values after those n steps.
// Nothing is done for n <= 0. Precondition: out holds n elements.
// Cost: linear, by the widest vector step this CPU runs (randSteps.h),
// reduced in the same registers; no division instruction.
void advanceRandSequence(randHistory& history, std::int32_t* out, std::int64_t n);

}  // namespace spans

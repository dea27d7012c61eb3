#include "driver/randSequence.h"

#include <algorithm>
#include <cstring>

namespace {

// Unrolling r[k-3] six times gives
//   r[k] = r[k-18] + r[k-31] + r[k-34] + r[k-37] + r[k-40] + r[k-43] + r[k-46],
// whose nearest term is 18 back: up to 18 consecutive values can be computed
// at once, which lets a 16-lane vector do a whole step. It needs 46 values of
// history instead of 31.
constexpr int kHistory = 46;
constexpr std::int64_t kBlock = 4096;

// (v >> 1) % 120 + 1 for any 32-bit v, with a multiply by the rounded-up
// reciprocal instead of a division: x < 2^31 and x * ceil(2^38 / 120) >> 38
// is exactly x / 120 for every such x (the rounding error stays below
// x / 2^38 * 120 < 1 / 120 of one).
inline std::int32_t reduce(std::uint32_t v) {
  const std::uint32_t x = v >> 1;
  const auto quotient = static_cast<std::uint32_t>((std::uint64_t{x} * 2290649225u) >> 38);
  return static_cast<std::int32_t>(x - quotient * 120u) + 1;
}

}  // namespace

void advanceRandSequence(randHistory& history, std::int32_t* out, std::int64_t n) {
  if (n <= 0) {
    return;
  }
  // w[0..kHistory) holds the values before the block being made; the first
  // kHistory - kRandLag of them are made step by step from the 31 we have.
  alignas(64) std::uint32_t w[kHistory + kBlock];
  std::copy(history.r, history.r + kRandLag, w);
  const std::int64_t warmUp = std::min<std::int64_t>(n, kHistory - kRandLag);
  for (std::int64_t k = kRandLag; k < kRandLag + warmUp; ++k) {
    w[k] = w[k - 31] + w[k - 3];
    out[k - kRandLag] = reduce(w[k]);
  }
  if (warmUp < kHistory - kRandLag) {  // n was too small to fill the history
    std::copy(w + warmUp, w + warmUp + kRandLag, history.r);
    return;
  }

  std::int64_t done = warmUp;
  while (done < n) {
    const std::int64_t length = std::min(kBlock, n - done);
    std::uint32_t* const next = w + kHistory;
    std::int32_t* const dest = out + done;
    for (std::int64_t j = 0; j < length; ++j) {
      const std::uint32_t v = next[j - 18] + next[j - 31] + next[j - 34] + next[j - 37] +
                              next[j - 40] + next[j - 43] + next[j - 46];
      next[j] = v;
      dest[j] = reduce(v);
    }
    std::memmove(w, w + length, kHistory * sizeof w[0]);
    done += length;
  }
  std::copy(w + kHistory - kRandLag, w + kHistory, history.r);
}

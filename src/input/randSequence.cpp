#include "input/randSequence.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "input/temperatureRange.h"

namespace {

// Substituting r[k-3] = r[k-34] + r[k-6] and so on, five times, gives
//   r[k] = r[k-18] + r[k-31] + r[k-34] + r[k-37] + r[k-40] + r[k-43] + r[k-46],
// whose nearest term is 18 back, so 16 consecutive values can be made at
// once from the 48 before them.
constexpr int kLanes = 16;
constexpr int kWindow = 3 * kLanes;  // values a step of 16 reads: r[k-48 .. k-1]
constexpr std::int64_t kBlock = 4096;
static_assert(kRandLag == 31 && kRandShortLag == 3,
              "the vector steps below are worked out for the lags 31 and 3");

// temperatureOf(v >> 1) in unsigned arithmetic, which the compiler turns
// into a multiplication without the sign fix-up of a signed remainder.
inline std::int32_t reduce(std::uint32_t v) {
  return static_cast<std::int32_t>((v >> 1) % static_cast<std::uint32_t>(kTemperatureValues)) +
         kLowestTemperature;
}

#if defined(__GNUC__)
// 16 lanes in vector registers (GCC and Clang vector extensions). Written as
// a plain loop over memory, each step would reload values the step before
// had just stored, at an offset that defeats store-to-load forwarding, and
// run at a fraction of the speed; here the last 48 values stay in
// registers and each shifted view of them is one lane permutation.
using lanes = std::uint32_t __attribute__((vector_size(kLanes * sizeof(std::uint32_t))));

// Without AVX-512 the compilers warn that passing such vectors by value has
// a different calling convention; these helpers are internal to this file
// and inlined, so no call crosses a boundary where that could matter. (g++
// reports it at the end of the file, so the setting holds to the end.)
#pragma GCC diagnostic ignored "-Wpsabi"

// Lanes first .. first + 15 of the 32 lanes of a followed by b.
template <int first, std::size_t... lane>
inline lanes window(const lanes& a, const lanes& b, std::index_sequence<lane...>) {
  return __builtin_shufflevector(a, b, (first + static_cast<int>(lane))...);
}
template <int first>
inline lanes window(const lanes& a, const lanes& b) {
  return window<first>(a, b, std::make_index_sequence<kLanes>());
}

// buf[0..48) holds the 48 values before the block; writes `steps` steps of
// 16 values to buf[48 ..).
void makeValues(std::uint32_t* buf, std::int64_t steps) {
  lanes oldest;
  lanes older;
  lanes old;
  std::memcpy(&oldest, buf, sizeof oldest);         // r[k-48 .. k-33]
  std::memcpy(&older, buf + kLanes, sizeof older);  // r[k-32 .. k-17]
  std::memcpy(&old, buf + 2 * kLanes, sizeof old);  // r[k-16 .. k-1]
  for (std::int64_t s = 0; s < steps; ++s) {
    // Five terms read only the two blocks before the previous step's; r[k-31]
    // also reads its lane 0, and r[k-18] its lanes 0 to 13, so those two
    // wait for the step before.
    const lanes far = window<1>(older, old) + window<14>(oldest, older) +
                      window<11>(oldest, older) + window<8>(oldest, older) +
                      window<5>(oldest, older) + window<2>(oldest, older);
    const lanes next = far + window<14>(older, old);
    std::memcpy(buf + kWindow + s * kLanes, &next, sizeof next);
    oldest = older;
    older = old;
    old = next;
  }
}
#else
void makeValues(std::uint32_t* buf, std::int64_t steps) {
  for (std::int64_t k = kWindow; k < kWindow + steps * kLanes; ++k) {
    buf[k] = buf[k - kRandLag] + buf[k - kRandShortLag];
  }
}
#endif

}  // namespace

void advanceRandSequence(randHistory& history, std::int32_t* out, std::int64_t n) {
  if (n <= 0) {
    return;
  }
  // One block: 48 values of history, then up to kBlock new ones (the last
  // block rounds up to whole steps; the values beyond n are dropped). The
  // first 17 values come step by step from the 31 we have, which makes the
  // 48 that a step of 16 reads.
  alignas(64) std::uint32_t buf[kWindow + kBlock];
  std::copy(history.r, history.r + kRandLag, buf);
  const std::int64_t warmUp = std::min<std::int64_t>(n, kWindow - kRandLag);
  for (std::int64_t k = kRandLag; k < kRandLag + warmUp; ++k) {
    buf[k] = buf[k - kRandLag] + buf[k - kRandShortLag];
    out[k - kRandLag] = reduce(buf[k]);
  }
  if (warmUp < kWindow - kRandLag) {
    std::copy(buf + warmUp, buf + warmUp + kRandLag, history.r);
    return;
  }

  std::int64_t done = warmUp;
  std::int64_t length = 0;
  while (done < n) {
    length = std::min(kBlock, n - done);
    makeValues(buf, (length + kLanes - 1) / kLanes);
    std::int32_t* const dest = out + done;
    for (std::int64_t j = 0; j < length; ++j) {
      dest[j] = reduce(buf[kWindow + j]);
    }
    done += length;
    if (done < n) {
      std::memcpy(buf, buf + kBlock, kWindow * sizeof buf[0]);
    }
  }
  std::copy(buf + kWindow + length - kRandLag, buf + kWindow + length, history.r);
}

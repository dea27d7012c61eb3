#pragma once

#include <cstdint>

#include "input/lanes.h"
#include "input/steps.h"

// Park and Miller's minimal standard generator, x <- 16807 x (mod 2^31 - 1),
// as two C libraries' rand() run it, each on a stored word w that srand(w)
// sets.
//   Darwin (macOS) and FreeBSD before 11: w is x itself, and each call
//   returns the new x; a w of 0 is taken as 123459876 first. srand(0) stores
//   0, and a call leaves it after srand of a multiple of 2^31 - 1 (that call
//   returns 0).
//   FreeBSD 11 and 12: w is x - 1, and each call takes x = w mod (2^31 - 2)
//   + 1, advances it, and stores and returns x - 1.
// The model's state is x, for both, from 1 to 2^31 - 2, which each call
// keeps in that range; a call returns x less the variant's shift.

#if defined(SPANS_VECTOR_STEPS)
#if defined(__SSE2__)
#include <immintrin.h>
#elif defined(__ARM_NEON)
#include <arm_neon.h>
#endif
#endif

namespace spans {

inline constexpr std::uint32_t kParkMillerModulus = 2147483647u;     // 2^31 - 1, a prime
inline constexpr std::uint32_t kParkMillerMultiplier = 16807u;       // 7^5
inline constexpr std::uint32_t kParkMillerZeroStandIn = 123459876u;  // Darwin's for a stored 0

// The two variants: what a call's value lies below x by.
enum class parkMillerVariant : int {
  darwin = 0,  // the value is x
  freeBsd = 1  // the value is x - 1
};

namespace {

#if defined(SPANS_VECTOR_STEPS)
SPANS_LANES_BEGIN

// The two halves of each lane's 64-bit product x * a, the even lanes' and
// the odd lanes'. The vector instructions multiply 32-bit lanes into 64
// bits only by pairs, by instructions the vector extensions do not reach (g++ makes a
// 64-by-64-bit product of zero-extended lanes, three multiplications).
template <int lanes>
struct wideProducts {
  typename laneTypes<lanes>::u64 even;  // lanes 0, 2, 4, ...
  typename laneTypes<lanes>::u64 odd;   // lanes 1, 3, 5, ...
};

template <int lanes>
SPANS_LANES_INLINE wideProducts<lanes> multiplyWide(typename laneTypes<lanes>::u32 x,
                                                    typename laneTypes<lanes>::u32 a) {
  using u64 = typename laneTypes<lanes>::u64;
  const u64 xOdd = (u64)x >> 32;
  const u64 aOdd = (u64)a >> 32;
#if defined(__SSE2__)
  if constexpr (lanes == 4) {
    return {(u64)_mm_mul_epu32((__m128i)x, (__m128i)a),
            (u64)_mm_mul_epu32((__m128i)xOdd, (__m128i)aOdd)};
  }
#if defined(__AVX2__)
  if constexpr (lanes == 8) {
    return {(u64)_mm256_mul_epu32((__m256i)x, (__m256i)a),
            (u64)_mm256_mul_epu32((__m256i)xOdd, (__m256i)aOdd)};
  }
#endif
#if defined(__AVX512F__)
  if constexpr (lanes == 16) {
    return {(u64)_mm512_mul_epu32((__m512i)x, (__m512i)a),
            (u64)_mm512_mul_epu32((__m512i)xOdd, (__m512i)aOdd)};
  }
#endif
#elif defined(__ARM_NEON)
  if constexpr (lanes == 4) {
    // vmull takes two lanes of 32-bit halves: the even lanes gathered into
    // one half, the odd ones into the other.
    const uint32x4x2_t split = vuzpq_u32((uint32x4_t)x, (uint32x4_t)x);
    const uint32x4x2_t splitA = vuzpq_u32((uint32x4_t)a, (uint32x4_t)a);
    return {(u64)vmull_u32(vget_low_u32(split.val[0]), vget_low_u32(splitA.val[0])),
            (u64)vmull_u32(vget_low_u32(split.val[1]), vget_low_u32(splitA.val[1]))};
  }
#endif
  return {((u64)x & 0xFFFFFFFFu) * ((u64)a & 0xFFFFFFFFu), xOdd * aOdd};
}

// A number congruent to p (mod 2^31 - 1), for p < (2^31 - 1)^2, as 2^31 = 1
// (mod 2^31 - 1): p = 2^31 h + l gives h + l, below twice the modulus (leap
// subtracts it once where needed).
template <int lanes>
SPANS_LANES_INLINE typename laneTypes<lanes>::u64 foldMersenne(typename laneTypes<lanes>::u64 p) {
  return (p & kParkMillerModulus) + (p >> 31);
}

SPANS_LANES_END
#endif

// The generator's arithmetic on x, once: for its plain step, its recovery
// and its lane step (a one-word model, lanes.h).
template <parkMillerVariant variant>
struct parkMillerModel {
  static constexpr std::uint32_t kShift = static_cast<std::uint32_t>(variant);

  static constexpr std::uint32_t next(std::uint32_t x) {
    return static_cast<std::uint32_t>(std::uint64_t{x} * kParkMillerMultiplier %
                                      kParkMillerModulus);
  }
  static constexpr std::uint32_t output(std::uint32_t x) { return x - kShift; }

  struct jump {
    std::uint32_t multiplier;  // 16807^k mod (2^31 - 1)
  };
  static constexpr jump jumpBy(int calls) {
    std::uint32_t m = 1;
    for (int k = 0; k < calls; ++k) m = next(m);
    return {m};
  }

#if defined(SPANS_VECTOR_STEPS)
  SPANS_LANES_BEGIN
  template <int lanes, typename u32 = typename laneTypes<lanes>::u32>
  SPANS_LANES_INLINE static u32 leap(u32 x, const jump& j) {
    const u32 a = x - x + j.multiplier;
    const wideProducts<lanes> p = multiplyWide<lanes>(x, a);
    // The folded halves interleaved back into 32-bit lanes, the odd ones
    // above: on a little-endian target, lane 2i low and 2i + 1 high.
    const u32 folded = (u32)(foldMersenne<lanes>(p.even) | (foldMersenne<lanes>(p.odd) << 32));
    return folded >= kParkMillerModulus ? folded - kParkMillerModulus : folded;
  }
  template <int lanes, typename u32 = typename laneTypes<lanes>::u32>
  SPANS_LANES_INLINE static u32 outputs(u32 x) {
    return x - kShift;
  }
  SPANS_LANES_END
#endif
};

}  // namespace

// The steps of this build for one variant (steps.h), on x in words[0];
// precondition: 1 <= x <= 2^31 - 2. Each of these three is made for both.
template <parkMillerVariant variant>
const stepList& parkMillerSteps();

// temperatureOf(rand()) for n calls to arr[0 .. n) where rand() is this
// generator: x read from the first call's value, the rest by the step, x
// handed back through srand; true. One value cannot tell another generator:
// false (the rest by calls) only where that value is one the variant never
// returns; on any other generator true, with the variant's temperatures
// from it and rand() seeded by it, so only a path the fill's check chose
// runs it (fillRandom.h). Nothing is done for n <= 0. Cost: linear, a
// fraction of a rand() call per element.
template <parkMillerVariant variant>
bool fillParkMiller(std::int32_t* arr, std::int32_t n);

// Whether calls that returned values[0 .. count) follow the variant's
// generator, and then in `seed` the srand argument that continues after
// them (the first fill's way, fillRandom.h). Cost: linear in count.
template <parkMillerVariant variant>
bool resumeParkMiller(const int* values, int count, unsigned& seed);

}  // namespace spans

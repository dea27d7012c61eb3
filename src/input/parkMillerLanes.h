#pragma once

#include <cstdint>

#include "input/laneSequence.h"
#include "input/parkMillerRand.h"

// Park and Miller's generator, in both forms, as a model of laneSequence.h,
// for the units of each width. Internal to the input layer.

#if defined(SPANS_RAND_VECTOR_STEPS)

#if defined(__SSE2__)
#include <immintrin.h>
#if defined(__AVX512F__) && defined(__GNUC__) && !defined(__clang__)
// g++ 12's _mm512_mul_epu32 starts from an undefined register of its own,
// and then warns that it may be used uninitialised; its lanes are all
// written. The warning comes after inlining, so the setting holds to the
// end of the file.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#elif defined(__ARM_NEON)
#include <arm_neon.h>
#endif

namespace spans {
namespace {

// The two halves of each lane's 64-bit product x * a, the even lanes' and
// the odd lanes'. The vector units multiply 32-bit lanes into 64 bits only
// by pairs, by instructions the vector extensions do not reach (g++ makes a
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

// p mod (2^31 - 1) for p < (2^31 - 1)^2, as 2^31 = 1 (mod 2^31 - 1):
// p = 2^31 h + l gives h + l, below 2^32 and below twice the modulus.
template <int lanes>
SPANS_LANES_INLINE typename laneTypes<lanes>::u64 foldMersenne(typename laneTypes<lanes>::u64 p) {
  return (p & kParkMillerModulus) + (p >> 31);
}

template <parkMillerForm form>
struct parkMillerModel {
  struct jump {
    std::uint32_t multiplier;  // 16807^k mod (2^31 - 1)
  };

  SPANS_LANES_INLINE static std::uint32_t next(std::uint32_t x) {
    return static_cast<std::uint32_t>(std::uint64_t{x} * kParkMillerMultiplier %
                                      kParkMillerModulus);
  }
  SPANS_LANES_INLINE static std::uint32_t output(std::uint32_t x) {
    return x - static_cast<std::uint32_t>(form);
  }

  static constexpr jump jumpBy(int steps) {
    std::uint32_t m = 1;
    for (int k = 0; k < steps; ++k) m = parkMillerNext(m);
    return {m};
  }

  template <int lanes>
  SPANS_LANES_INLINE static typename laneTypes<lanes>::u32 leap(typename laneTypes<lanes>::u32 x,
                                                                const jump& j) {
    using u32 = typename laneTypes<lanes>::u32;
    const u32 a = x - x + j.multiplier;
    const wideProducts<lanes> p = multiplyWide<lanes>(x, a);
    // The folded halves interleaved back into 32-bit lanes, the odd ones
    // above: on a little-endian target, lane 2i low and 2i + 1 high.
    const u32 folded = (u32)(foldMersenne<lanes>(p.even) | (foldMersenne<lanes>(p.odd) << 32));
    return folded >= kParkMillerModulus ? folded - kParkMillerModulus : folded;
  }

  template <int lanes>
  SPANS_LANES_INLINE static typename laneTypes<lanes>::u32 outputs(
      typename laneTypes<lanes>::u32 x) {
    return x - static_cast<std::uint32_t>(form);
  }
};

}  // namespace
}  // namespace spans

#endif

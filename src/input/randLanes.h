#pragma once

#include <cstdint>

#include "input/temperatureRange.h"

namespace spans {

// What every generator's vector steps share: GCC's vector types of 4, 8 and
// 16 32-bit lanes, and temperatureOf() of every lane without leaving the
// registers. Internal to the input layer.

// GCC's vector extensions (Clang's too; __builtin_shufflevector from g++ 12)
// on a little-endian target with vector registers. Without them every
// generator runs its plain loop.
#if (defined(__clang__) || (defined(__GNUC__) && __GNUC__ >= 12)) &&         \
    (defined(__SSE2__) || defined(__ARM_NEON)) && defined(__BYTE_ORDER__) && \
    __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#define SPANS_RAND_VECTOR_STEPS 1
#endif

// The widths a build has, widest first: 16 lanes with AVX-512, 8 with AVX2,
// 4 with SSE2 or NEON. On x86-64 with g++ or clang++ the build makes the 8-
// and 16-lane steps whatever its flags, each in a unit of its own compiled
// for its instruction set (laneSteps8.cpp with -mavx2, laneSteps16.cpp with
// -mavx512f; src/CMakeLists.txt defines SPANS_RAND_LANES8 and 16 then), and
// the fill takes them where the CPU has that set (randLanesWidest): a baseline
// build, the portable one or Windows's, runs as wide as one for the CPU.
// Each unit's helpers have internal linkage and are always inlined, so
// that no code made for one set runs where another was chosen.
#define SPANS_LANES_INLINE inline __attribute__((always_inline))

// The widest steps this CPU (and the system, which must save the wider
// registers) runs of those the build has: 16 where it has AVX-512F, 8
// where it has AVX2, else 4 with vector steps and 1 without. A step list
// (randSteps.h, stateSteps.h) starts at its first entry no wider. Cost: a
// lookup in what the runtime read from the CPU at start-up.
int randLanesWidest();

// Where a step list of this build (widest first, the one-lane loop last)
// starts for this CPU: the index of its first step no wider than
// randLanesWidest(). Cost: a comparison per step skipped.
template <typename Step, int count>
int firstRunnableStep(const Step (&steps)[count]) {
  int first = 0;
  while (first < count - 1 && steps[first].lanes > randLanesWidest()) ++first;
  return first;
}

#if defined(SPANS_RAND_VECTOR_STEPS)

// Passing these vectors by value between functions has a calling convention
// that depends on the target, which g++ warns about; every helper on them
// is internal to the input layer and inlined, so no call crosses a boundary
// where that could matter.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace {

// One specialisation per width: g++ drops a vector_size that depends on a
// template parameter.
template <int lanes>
struct laneTypes;
template <>
struct laneTypes<4> {
  typedef std::uint32_t u32 __attribute__((vector_size(16)));
  typedef std::int32_t i32 __attribute__((vector_size(16)));
  typedef float f32 __attribute__((vector_size(16)));
  typedef std::uint64_t u64 __attribute__((vector_size(16)));
};
template <>
struct laneTypes<8> {
  typedef std::uint32_t u32 __attribute__((vector_size(32)));
  typedef std::int32_t i32 __attribute__((vector_size(32)));
  typedef float f32 __attribute__((vector_size(32)));
  typedef std::uint64_t u64 __attribute__((vector_size(32)));
};
template <>
struct laneTypes<16> {
  typedef std::uint32_t u32 __attribute__((vector_size(64)));
  typedef std::int32_t i32 __attribute__((vector_size(64)));
  typedef float f32 __attribute__((vector_size(64)));
  typedef std::uint64_t u64 __attribute__((vector_size(64)));
};

// temperatureOf(x) in every lane, for 0 <= x < 2^31, without the high word
// of a 32-by-32-bit product, which no x86 vector unit gives for every lane
// (they multiply pairs of lanes into 64 bits, and g++ turns a
// multiplication by the divisor's reciprocal into a chain of shifts):
//   x splits into 2^16 a + b, and 2^16 = 16 (mod 120), so t = 16 a + b = x
//   (mod 120), with t < 2^20, exact in single precision;
//   for t = 120 q + j (0 <= j < 120), c = fl(1/120) lies above 1/120 by
//   less than 2^-24 of it, so t * c lies in [q, q + 119/120 + 3e-4), and
//   rounding it to single precision neither falls below q (which is exact)
//   nor reaches q + 1; truncating gives q.
// Then x % 120 + 1 = t - 120 q + 1. The opt-in exhaustive test
// (tests/input/exhaustive_reduction_test.cpp) checks it for every x.
static_assert(kTemperatureValues == 120, "the split below is worked out for 120 values");
inline constexpr float kOneIn120 = 1.0f / 120.0f;
static_assert(static_cast<double>(kOneIn120) > 1.0 / 120.0,
              "the reciprocal must round up, or an exact multiple of 120 truncates to one less");

// temperatureOf(x) for one value, for the same units: their own copy, not
// the inline function the rest of the program shares.
SPANS_LANES_INLINE std::int32_t temperatureOfLane(std::uint32_t x) {
  return static_cast<std::int32_t>(x % static_cast<std::uint32_t>(kTemperatureValues)) +
         kLowestTemperature;
}

template <int lanes>
SPANS_LANES_INLINE typename laneTypes<lanes>::u32 temperatureLanes(
    typename laneTypes<lanes>::u32 x) {
  using u32 = typename laneTypes<lanes>::u32;
  using i32 = typename laneTypes<lanes>::i32;
  using f32 = typename laneTypes<lanes>::f32;
  const i32 t = (i32)(((x >> 16) << 4) + (x & 0xFFFFu));
  const f32 scaled = __builtin_convertvector(t, f32) * kOneIn120;
  const i32 q = __builtin_convertvector(scaled, i32);
  return (u32)(t - q * kTemperatureValues + kLowestTemperature);
}

}  // namespace

#endif

}  // namespace spans

#pragma once

#include <cstdint>
#include <cstring>

#include "input/steps.h"
#include "input/temperatureRange.h"

// What every model's lane steps share: GCC's vector types of 4, 8 and 16
// 32-bit lanes, temperatureOf() of every lane in the registers, and the
// lane loop of the one-word generators. Internal to the input layer.

// GCC's vector extensions (Clang's too; __builtin_shufflevector from g++ 12)
// on a little-endian target with vector registers. Without them every
// generator runs its plain step alone.
#if (defined(__clang__) || (defined(__GNUC__) && __GNUC__ >= 12)) &&         \
    (defined(__SSE2__) || defined(__ARM_NEON)) && defined(__BYTE_ORDER__) && \
    __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#define SPANS_VECTOR_STEPS 1
#endif

// On x86-64 with g++ or clang++ the build makes the 8- and 16-lane units
// whatever its flags (lanes8.cpp with -mavx2, lanes16.cpp with -mavx512f;
// src/CMakeLists.txt defines SPANS_LANES8 and SPANS_LANES16 then), for the
// CPU to choose (steps.h). Each unit's code has internal linkage and is
// always inlined, so that no code made for one set runs where another was
// chosen.
#define SPANS_LANES_INLINE inline __attribute__((always_inline))

#if defined(SPANS_VECTOR_STEPS)

// Passing these vectors by value has a calling convention that depends on
// the target, which g++ warns about; every function on them is internal
// and inlined, so no call crosses a boundary where that could matter. Each
// header brackets its vector code so.
#define SPANS_LANES_BEGIN \
  _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wpsabi\"")
#define SPANS_LANES_END _Pragma("GCC diagnostic pop")

SPANS_LANES_BEGIN

namespace spans {
namespace {

// One specialisation per width: g++ drops a vector_size that depends on a
// template parameter.
template <int lanes>
struct laneTypes;
#define SPANS_LANE_TYPES(lanes, bytes)                                 \
  template <>                                                          \
  struct laneTypes<lanes> {                                            \
    typedef std::uint32_t u32 __attribute__((vector_size(bytes)));     \
    typedef std::int32_t i32 __attribute__((vector_size(bytes)));      \
    typedef float f32 __attribute__((vector_size(bytes)));             \
    typedef std::uint64_t u64 __attribute__((vector_size(bytes)));     \
  };
SPANS_LANE_TYPES(4, 16)
SPANS_LANE_TYPES(8, 32)
SPANS_LANE_TYPES(16, 64)
#undef SPANS_LANE_TYPES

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

// temperatureOf(x) for one value: the units' own copy, not the program's.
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

// temperatureOf(x[i]) for i < count by the lanes above (laneTable::reduce).
template <int lanes>
void reduceLanes(const std::uint32_t* x, std::int32_t* out, std::int64_t count) {
  using u32 = typename laneTypes<lanes>::u32;
  std::int64_t i = 0;
  for (; i + lanes <= count; i += lanes) {
    u32 v;
    std::memcpy(&v, x + i, sizeof v);
    const u32 reduced = temperatureLanes<lanes>(v);
    std::memcpy(out + i, &reduced, sizeof reduced);
  }
  for (; i < count; ++i) out[i] = temperatureOfLane(x[i]);
}

// The lane step of a one-word generator, on its model's static members:
//   std::uint32_t next(std::uint32_t s)    the state after one call
//   std::uint32_t output(std::uint32_t s)  the value a call that leaves s returns
//   jump jumpBy(int calls)                 what leaping `calls` calls ahead takes
//   u32 leap<lanes>(u32 s, const jump&)    every lane that many calls ahead
//   u32 outputs<lanes>(u32 s)              output() of every lane
// kChains registers of consecutive states, each leaping a round of
// kChains * lanes calls: no leap of a round waits for another.
inline constexpr int kChains = 4;

template <int lanes, typename Model>
void oneWordLanes(generatorState& state, std::int32_t* out, std::int64_t n) {
  using u32 = typename laneTypes<lanes>::u32;
  constexpr int perRound = kChains * lanes;
  alignas(64) std::uint32_t s[perRound];
  std::uint32_t at = state.words[0];
  if (n < perRound) {
    for (std::int64_t i = 0; i < n; ++i) {
      at = Model::next(at);
      out[i] = temperatureOfLane(Model::output(at));
    }
    state.words[0] = at;
    return;
  }
  for (std::uint32_t& each : s) each = at = Model::next(at);
  u32 v[kChains];
  std::memcpy(v, s, sizeof v);
  constexpr auto jump = Model::jumpBy(perRound);
  // Whole rounds while at least one value is left after them, so that the
  // last 1 .. perRound values, and the state after them, come from v.
  std::int64_t done = 0;
  for (; n - done > perRound; done += perRound) {
    for (int c = 0; c < kChains; ++c) {
      const u32 values = temperatureLanes<lanes>(Model::template outputs<lanes>(v[c]));
      std::memcpy(out + done + c * lanes, &values, sizeof values);
      v[c] = Model::template leap<lanes>(v[c], jump);
    }
  }
  std::memcpy(s, v, sizeof s);
  const int rest = static_cast<int>(n - done);
  for (int j = 0; j < rest; ++j) {
    out[done + j] = temperatureOfLane(Model::output(s[j]));
  }
  state.words[0] = s[rest - 1];
}

constexpr const char* laneStepName(int lanes) {
  return lanes == 16 ? "Lanes16" : lanes == 8 ? "Lanes8" : "Lanes4";
}

// A one-word model's lane step as its unit's table lists it.
template <int lanes, typename Model>
constexpr step oneWordStep() {
  return {laneStepName(lanes), lanes, 0, kChains * lanes, oneWordLanes<lanes, Model>};
}

}  // namespace
}  // namespace spans

SPANS_LANES_END

#endif

#pragma once

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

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

// Each width's lane steps are compiled in a lane file of their own
// (lanes4.cpp, lanes8.cpp, lanes16.cpp). On x86-64 the build makes the 8-
// and 16-lane files whatever its flags (lanes8.cpp with -mavx2, lanes16.cpp
// with -mavx512f -mavx512bw; src/CMakeLists.txt defines SPANS_LANES8 and
// SPANS_LANES16 then), for the CPU to choose (steps.h); with g++ before 12
// there are no vector steps, so no lane file either. A lane file's steps
// are reached only through its table's pointers, and everything they call
// has internal linkage (the input headers' unnamed namespaces: this
// header's lane code, the models' arithmetic, and temperatureOfLane rather
// than the program's temperatureOf), so that the linker cannot take one
// file's copy, made for its set, where another was chosen (the nm test
// checks that the table is a lane file's only global name). The functions on vectors are forced
// inline as well, so that no vector crosses a call (below).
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
#define SPANS_LANE_TYPES(lanes, bytes)                             \
  template <>                                                      \
  struct laneTypes<lanes> {                                        \
    typedef std::uint32_t u32 __attribute__((vector_size(bytes))); \
    typedef std::int32_t i32 __attribute__((vector_size(bytes)));  \
    typedef float f32 __attribute__((vector_size(bytes)));         \
    typedef std::uint64_t u64 __attribute__((vector_size(bytes))); \
  };
SPANS_LANE_TYPES(4, 16)
SPANS_LANE_TYPES(8, 32)
SPANS_LANE_TYPES(16, 64)
#undef SPANS_LANE_TYPES

// temperatureOf(x) in every lane, for 0 <= x < 2^31, without the high word
// of a 32-by-32-bit product, which no x86 vector instruction gives for
// every lane (they multiply pairs of lanes into 64 bits, and g++ turns a
// multiplication by the divisor's reciprocal into a chain of shifts):
// first t = x (mod 120), small (residueLanes below), then its quotient q
// by 120, and x % 120 + 1 = t - 120 q + 1. With byte sums (kByteSums),
// t < 2^14 and q comes from a 16-bit high multiply (temperatureLanes);
// elsewhere t < 2^19 + 2^16 and q from single precision:
//   for t = 120 q + j (0 <= j < 120), c = fl(1/120) lies above 1/120 by
//   less than 2^-24 of it, so t * c lies in [q, q + 119/120 + 3e-4), and
//   rounding it to single precision neither falls below q (which is exact)
//   nor reaches q + 1; truncating gives q.
// The exhaustive test (tests/input/exhaustive_reduction_test.cpp, labelled
// exhaustive: the release test preset runs it, the unit preset does not)
// checks every x in each width the CPU runs, by its lane file's route.
static_assert(kTemperatureValues == 120, "the splits below are worked out for 120 temperatures");
inline constexpr float kOneIn120 = 1.0f / 120.0f;
static_assert(static_cast<double>(kOneIn120) > 1.0 / 120.0,
              "the reciprocal must round up, or an exact multiple of 120 truncates to one less");

// temperatureOf(x) for one value: the lane files' copy, not the program's.
SPANS_LANES_INLINE std::int32_t temperatureOfLane(std::uint32_t x) {
  return static_cast<std::int32_t>(x % static_cast<std::uint32_t>(kTemperatureValues)) +
         kLowestTemperature;
}

// Whether the instruction set of the width's lane file multiplies and adds
// bytes and 16-bit halves of its lanes (SSSE3's pmaddubsw and SSE2's
// pmaddwd, at each width), which makes t from x in two instructions.
template <int lanes>
inline constexpr bool kByteSums =
#if defined(__AVX512BW__)
    lanes == 16 ||
#endif
#if defined(__AVX2__)
    lanes == 8 ||
#endif
#if defined(__SSSE3__)
    lanes == 4 ||
#endif
    false;

// t = x (mod 120) in every lane:
//   with byte sums, x = b0 + 2^8 b1 + 2^16 b2 + 2^24 b3 in bytes, and 2^8,
//   2^16 and 2^24 are all 16 (mod 120), so t = b0 + 16 (b1 + b2 + b3) <
//   2^14: 16-bit sums b0 + 16 b1 and 16 b2 + 16 b3 (neither reaches 2^15),
//   then their 32-bit sum;
//   otherwise x splits into 2^16 a + b, and 2^16 = 16 (mod 120), so
//   t = 16 a + b < 2^20 (< 2^19 + 2^16 for x < 2^31).
template <int lanes>
SPANS_LANES_INLINE typename laneTypes<lanes>::i32 residueLanes(typename laneTypes<lanes>::u32 x) {
  using i32 = typename laneTypes<lanes>::i32;
  if constexpr (kByteSums<lanes>) {
    constexpr int kByteWeights = 0x10101001;  // 1, 16, 16, 16 from the low byte
    constexpr int kOnes = 0x00010001;
#if defined(__AVX512BW__)
    if constexpr (lanes == 16) {
      return (i32)_mm512_madd_epi16(
          _mm512_maddubs_epi16((__m512i)x, _mm512_set1_epi32(kByteWeights)),
          _mm512_set1_epi32(kOnes));
    }
#endif
#if defined(__AVX2__)
    if constexpr (lanes == 8) {
      return (i32)_mm256_madd_epi16(
          _mm256_maddubs_epi16((__m256i)x, _mm256_set1_epi32(kByteWeights)),
          _mm256_set1_epi32(kOnes));
    }
#endif
#if defined(__SSSE3__)
    if constexpr (lanes == 4) {
      return (i32)_mm_madd_epi16(_mm_maddubs_epi16((__m128i)x, _mm_set1_epi32(kByteWeights)),
                                 _mm_set1_epi32(kOnes));
    }
#endif
  }
  return (i32)(((x >> 16) << 4) + (x & 0xFFFFu));
}

// k q for 0 <= q < 2^15 and 0 < k < 2^15 in every lane (k is 120, or 240
// for glibc's halves): where the lane file has pmaddwd, one multiply-add of
// q's low half by k (its high half is 0), which g++ would otherwise make
// three shifts and subtractions.
template <int lanes, int k>
SPANS_LANES_INLINE typename laneTypes<lanes>::i32 timesSmall(typename laneTypes<lanes>::i32 q) {
  static_assert(0 < k && k < (1 << 15), "k must fit the low 16-bit half");
  using i32 [[maybe_unused]] = typename laneTypes<lanes>::i32;
#if defined(__AVX512BW__)
  if constexpr (lanes == 16) return (i32)_mm512_madd_epi16((__m512i)q, _mm512_set1_epi32(k));
#endif
#if defined(__AVX2__)
  if constexpr (lanes == 8) return (i32)_mm256_madd_epi16((__m256i)q, _mm256_set1_epi32(k));
#endif
#if defined(__SSE2__)
  if constexpr (lanes == 4) return (i32)_mm_madd_epi16((__m128i)q, _mm_set1_epi32(k));
#endif
  return q * k;
}

// (y >> 1) + 1 for 0 <= y < 2^16 in every lane: the rounding average of
// each 16-bit half with 1 in the low one and 0 in the high one (whose
// half of y is 0). Only with byte sums.
template <int lanes>
SPANS_LANES_INLINE typename laneTypes<lanes>::u32 averageWithOne(typename laneTypes<lanes>::i32 y) {
  using u32 = typename laneTypes<lanes>::u32;
#if defined(__AVX512BW__)
  if constexpr (lanes == 16) return (u32)_mm512_avg_epu16((__m512i)y, _mm512_set1_epi32(1));
#endif
#if defined(__AVX2__)
  if constexpr (lanes == 8) return (u32)_mm256_avg_epu16((__m256i)y, _mm256_set1_epi32(1));
#endif
#if defined(__SSE2__)
  if constexpr (lanes == 4) return (u32)_mm_avg_epu16((__m128i)y, _mm_set1_epi32(1));
#endif
  return ((u32)y >> 1) + 1u;
}

// The high half of each 16-bit half of t times 34953 = ceil(2^22 / 120).
template <int lanes>
SPANS_LANES_INLINE typename laneTypes<lanes>::u32 quotientHalves(typename laneTypes<lanes>::i32 t) {
  using u32 = typename laneTypes<lanes>::u32;
  constexpr int kM = static_cast<int>(0x88898889u);  // 34953 in both halves
#if defined(__AVX512BW__)
  if constexpr (lanes == 16) return (u32)_mm512_mulhi_epu16((__m512i)t, _mm512_set1_epi32(kM));
#endif
#if defined(__AVX2__)
  if constexpr (lanes == 8) return (u32)_mm256_mulhi_epu16((__m256i)t, _mm256_set1_epi32(kM));
#endif
#if defined(__SSE2__)
  if constexpr (lanes == 4) return (u32)_mm_mulhi_epu16((__m128i)t, _mm_set1_epi32(kM));
#endif
  return (u32)t * 34953u >> 16;  // the same, for t < 2^16
}

template <int lanes>
SPANS_LANES_INLINE typename laneTypes<lanes>::u32 temperatureLanes(
    typename laneTypes<lanes>::u32 x) {
  using u32 = typename laneTypes<lanes>::u32;
  using i32 = typename laneTypes<lanes>::i32;
  using f32 = typename laneTypes<lanes>::f32;
  const i32 t = residueLanes<lanes>(x);
  if constexpr (kByteSums<lanes>) {
    // t < 2^14 lies in each lane's low half, its high half 0: q is the high
    // half of t times m = ceil(2^22 / 120), shifted by 6. m / 2^22 lies above
    // 1 / 120 by less than 1.2e-7, which moves t / 120 by less than 1 / 120
    // while t < 74,898, so no quotient reaches the next integer.
    const i32 q = (i32)(quotientHalves<lanes>(t) >> 6);
    return (u32)(t - timesSmall<lanes, kTemperatureValues>(q) + kLowestTemperature);
  }
  const f32 scaled = __builtin_convertvector(t, f32) * kOneIn120;
  const i32 q = __builtin_convertvector(scaled, i32);
  return (u32)(t - timesSmall<lanes, kTemperatureValues>(q) + kLowestTemperature);
}

// temperatureOf(r >> 1) in every lane, for any 32-bit r: the value glibc's
// rand() returns is r >> 1. With byte sums, reducing r
// itself saves the shift: 2^8, 2^16 and 2^24 are all 16 (mod 240) as
// well, so the byte sums of r give t = r (mod 240), t < 2^14; its quotient
// by 240 is the high half of t times m = ceil(2^23 / 240) (the same
// 34953), shifted by 7, exact while t < 74,898. Then y = t - 240 q =
// r (mod 240), and (r >> 1) % 120 + 1 = (y >> 1) + 1 = (y + 2) >> 1, one
// rounding average of y and 1 (pavgw, at each width), which saves the
// addition too.
template <int lanes>
SPANS_LANES_INLINE typename laneTypes<lanes>::u32 temperatureOfHalfLanes(
    typename laneTypes<lanes>::u32 r) {
  using i32 = typename laneTypes<lanes>::i32;
  if constexpr (kByteSums<lanes>) {
    static_assert(kLowestTemperature == 1, "the average adds exactly 1");
    const i32 t = residueLanes<lanes>(r);
    const i32 q = (i32)(quotientHalves<lanes>(t) >> 7);
    return averageWithOne<lanes>(t - timesSmall<lanes, 2 * kTemperatureValues>(q));
  } else {
    return temperatureLanes<lanes>(r >> 1);
  }
}

// Streaming stores: from kStreamFrom calls on, a lane step writes its whole
// vectors with stores that go to memory without first reading each line
// into the cache, which an array past every cache would only evict again
// (the plain stores move twice the bytes). Below that the array may stay
// in the cache for whoever reads it next, and plain stores keep it there.
// A streaming step writes temperatures one at a time up to the first
// 64-byte line boundary, and fences before it returns, so that its stores
// are seen as ordinary ones would be. SSE2, AVX and AVX-512F have the
// stores (every x86-64); NEON has none that the vector extensions reach.
#if defined(__SSE2__)
inline constexpr bool kStreamingStores = true;
#else
inline constexpr bool kStreamingStores = false;
#endif
inline constexpr std::int64_t kStreamFrom = std::int64_t{1} << 22;  // 16 MiB of temperatures
inline constexpr int kLineElements = 16;  // 32-bit elements in a 64-byte line

// The elements from out up to the next line boundary: 0 to kLineElements - 1.
SPANS_LANES_INLINE std::int64_t elementsToLine(const std::int32_t* out) {
  const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(out));
  constexpr std::uint64_t kLineBytes = kLineElements * sizeof *out;
  return static_cast<std::int64_t>((kLineBytes - address % kLineBytes) % kLineBytes / sizeof *out);
}

// One vector to out, a streaming store where `stream` (out then lies on a
// boundary of the vector's size), else a plain one.
template <int lanes, bool stream>
SPANS_LANES_INLINE void storeLanes(std::int32_t* out, const typename laneTypes<lanes>::u32& v) {
  if constexpr (stream && kStreamingStores) {
#if defined(__AVX512F__)
    if constexpr (lanes == 16) {
      _mm512_stream_si512(reinterpret_cast<__m512i*>(out), (__m512i)v);
      return;
    }
#endif
#if defined(__AVX__)
    if constexpr (lanes == 8) {
      _mm256_stream_si256(reinterpret_cast<__m256i*>(out), (__m256i)v);
      return;
    }
#endif
#if defined(__SSE2__)
    if constexpr (lanes == 4) {
      _mm_stream_si128(reinterpret_cast<__m128i*>(out), (__m128i)v);
      return;
    }
#endif
  }
  std::memcpy(out, &v, sizeof v);
}

// Orders a streaming step's stores before whatever follows it.
SPANS_LANES_INLINE void fenceStreaming() {
#if defined(__SSE2__)
  _mm_sfence();
#endif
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

// temperatureOf(x[i] >> 1) for i < count by the lanes above
// (laneTable::reduceHalves).
template <int lanes>
void reduceHalvesLanes(const std::uint32_t* x, std::int32_t* out, std::int64_t count) {
  using u32 = typename laneTypes<lanes>::u32;
  std::int64_t i = 0;
  for (; i + lanes <= count; i += lanes) {
    u32 v;
    std::memcpy(&v, x + i, sizeof v);
    const u32 reduced = temperatureOfHalfLanes<lanes>(v);
    std::memcpy(out + i, &reduced, sizeof reduced);
  }
  for (; i < count; ++i) out[i] = temperatureOfLane(x[i] >> 1);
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

// The rounds, from x, the state after the call before out[0], while more
// than a round is left; then the last 1 .. perRound calls, leaving x
// after the last call. Precondition: n >= perRound, and out on a line
// boundary where `stream`.
template <int lanes, typename Model, bool stream>
SPANS_LANES_INLINE void oneWordRounds(std::uint32_t& x, std::int32_t* out, std::int64_t n) {
  using u32 = typename laneTypes<lanes>::u32;
  constexpr int perRound = kChains * lanes;
  alignas(64) std::uint32_t s[perRound];
  for (std::uint32_t& each : s) each = x = Model::next(x);
  u32 v[kChains];
  std::memcpy(v, s, sizeof v);
  constexpr auto jump = Model::jumpBy(perRound);
  // Whole rounds while at least one call is left after them, so that the
  // last 1 .. perRound calls, and the state after them, come from v.
  std::int64_t done = 0;
  for (; n - done > perRound; done += perRound) {
    for (int c = 0; c < kChains; ++c) {
      storeLanes<lanes, stream>(out + done + c * lanes,
                                temperatureLanes<lanes>(Model::template outputs<lanes>(v[c])));
      v[c] = Model::template leap<lanes>(v[c], jump);
    }
  }
  std::memcpy(s, v, sizeof s);
  const int rest = static_cast<int>(n - done);
  for (int j = 0; j < rest; ++j) {
    out[done + j] = temperatureOfLane(Model::output(s[j]));
  }
  x = s[rest - 1];
}

template <int lanes, typename Model>
void oneWordLanes(generatorState& state, std::int32_t* out, std::int64_t n) {
  constexpr int perRound = kChains * lanes;
  const bool stream = kStreamingStores && n >= kStreamFrom;
  // Calls one at a time: all of a short fill, or a streaming one's head.
  const std::int64_t head = n < perRound ? n : stream ? elementsToLine(out) : 0;
  std::uint32_t x = state.words[0];
  for (std::int64_t i = 0; i < head; ++i) {
    x = Model::next(x);
    out[i] = temperatureOfLane(Model::output(x));
  }
  if (head < n) {
    if (stream) {
      oneWordRounds<lanes, Model, true>(x, out + head, n - head);
      fenceStreaming();
    } else {
      oneWordRounds<lanes, Model, false>(x, out, n);
    }
  }
  state.words[0] = x;
}

constexpr const char* laneStepName(int lanes) {
  return lanes == 16 ? "Lanes16" : lanes == 8 ? "Lanes8" : "Lanes4";
}

// A one-word model's lane step as its lane file's table lists it.
template <int lanes, typename Model>
constexpr step oneWordStep() {
  return {laneStepName(lanes),
          lanes,
          0,
          kChains * lanes,
          oneWordLanes<lanes, Model>,
          kStreamingStores ? kStreamFrom : 0};
}

}  // namespace
}  // namespace spans

SPANS_LANES_END

#endif

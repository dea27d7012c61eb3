#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "input/glibcForms.h"
#include "input/randLanes.h"
#include "input/randSequence.h"
#include "input/temperatureRange.h"

namespace spans {

// glibc's recurrence in vector steps (randSteps.h), for the units that make
// the steps of each width (laneSteps*.cpp), each for its own instruction
// set: so that no unit's code can stand in for another's at link time,
// everything here has internal linkage and calls no function template of
// the standard library. Internal to the input layer.

#if defined(SPANS_RAND_VECTOR_STEPS)

namespace {

// Lanes first .. first + lanes - 1 of the 2 * lanes lanes of a followed by b.
template <int first, typename V, std::size_t... lane>
SPANS_LANES_INLINE V lanesFrom(const V& a, const V& b, std::index_sequence<lane...>) {
#if defined(__SSE2__) && !defined(__SSSE3__)
  // SSE2 has no byte alignment of two registers, and g++ makes a window of
  // four lanes at an odd offset from six unpacks; two shuffles that each take
  // two lanes from either register do it.
  if constexpr (sizeof...(lane) == 4 && first % 2 == 1) {
    const V ends = __builtin_shufflevector(a, b, 3, 3, 4, 4);  // a3 a3 b0 b0
    if constexpr (first == 1) {
      return __builtin_shufflevector(a, ends, 1, 2, 4, 6);  // a1 a2 a3 b0
    } else {
      return __builtin_shufflevector(ends, b, 0, 2, 5, 6);  // a3 b0 b1 b2
    }
  }
#endif
  return __builtin_shufflevector(a, b, (first + static_cast<int>(lane))...);
}

// reduce() of every lane: the value rand() returns is r >> 1.
template <int lanes>
SPANS_LANES_INLINE typename laneTypes<lanes>::u32 reduceLanes(typename laneTypes<lanes>::u32 v) {
  return temperatureLanes<lanes>(v >> 1);
}

// One form of the recurrence as a vector step. The last `window` vectors of
// values stay in registers; r[k - d .. k - d + lanes) for the step's first
// value k is one of them or one shuffle of two neighbours. Written as a
// loop over memory, each step would reload what the step before had just
// stored, at an offset that defeats store-to-load forwarding, and run at a
// fraction of the speed.
template <int lanesOf, int nearOf, std::size_t farCount, const int (&farOf)[farCount]>
struct vectorForm {
  static constexpr int lanes = lanesOf;
  static constexpr int window = formWindow(lanes, farOf[farCount - 1]);
  static constexpr int warmUp = formWarmUp(lanes, farOf[farCount - 1]);
  using u32 = typename laneTypes<lanes>::u32;
  static_assert(nearOf >= lanes, "a step's values must not read each other");
  static_assert((window - 1) * lanes >= kRandLag,
                "the 31 values that end a partial last step lie in the window");

  // r[k - d .. k - d + lanes) for the next step's first value k, with the
  // window's oldest vector at h[phase]: the vectors form a ring, each new
  // one taking the place of the oldest, so that no register is copied.
  template <int d, int phase>
  SPANS_LANES_INLINE static u32 term(const u32 (&h)[window]) {
    constexpr int offset = window * lanes - d;
    constexpr int at = (phase + offset / lanes) % window;
    constexpr int first = offset % lanes;
    if constexpr (first == 0) {
      return h[at];
    } else {
      return lanesFrom<first>(h[at], h[(at + 1) % window], std::make_index_sequence<lanes>());
    }
  }

  template <int phase, std::size_t... j>
  SPANS_LANES_INLINE static u32 farSum(const u32 (&h)[window], std::index_sequence<j...>) {
    return (term<farOf[j], phase>(h) + ...);
  }

  // The next `lanes` values, which take the oldest vector's place. The far
  // terms come from vectors made at least two steps ago, so only the near
  // term waits for the step before.
  template <int phase>
  SPANS_LANES_INLINE static u32 step(u32 (&h)[window]) {
    const u32 next =
        farSum<phase>(h, std::make_index_sequence<farCount>()) + term<nearOf, phase>(h);
    h[phase] = next;
    return next;
  }

  SPANS_LANES_INLINE static void put(std::int32_t* out, std::size_t at, const u32& values) {
    const u32 reduced = reduceLanes<lanes>(values);
    std::memcpy(out + at * lanes, &reduced, sizeof reduced);
  }

  // `window` steps, writing window * lanes reduced values to out; the ring
  // comes back to its first phase.
  template <std::size_t... phase>
  SPANS_LANES_INLINE static void round(u32 (&h)[window], std::int32_t* out,
                                       std::index_sequence<phase...>) {
    (put(out, phase, step<static_cast<int>(phase)>(h)), ...);
  }

  // One step with the ring at its first phase, which it keeps, by moving
  // every vector down one place.
  SPANS_LANES_INLINE static u32 stepAndShift(u32 (&h)[window]) {
    const u32 next = step<0>(h);
    for (int j = 0; j + 1 < window; ++j) h[j] = h[j + 1];
    h[window - 1] = next;
    return next;
  }
};

template <typename Form>
SPANS_LANES_INLINE void advanceByVectors(randHistory& history, std::int32_t* out, std::int64_t n) {
  if (n <= 0) {
    return;
  }
  constexpr int lanes = Form::lanes;
  constexpr int window = Form::window;
  using u32 = typename Form::u32;

  alignas(64) std::uint32_t r[window * lanes];
  std::memcpy(r, history.r, sizeof history.r);
  const std::int64_t warmUp = n < Form::warmUp ? n : Form::warmUp;
  for (std::int64_t k = kRandLag; k < kRandLag + warmUp; ++k) {
    r[k] = r[k - kRandLag] + r[k - kRandShortLag];
    out[k - kRandLag] = temperatureOfLane(r[k] >> 1);
  }
  if (warmUp < Form::warmUp) {
    std::memcpy(history.r, r + warmUp, sizeof history.r);
    return;
  }

  u32 h[window];
  std::memcpy(h, r, sizeof h);
  std::int64_t done = warmUp;
  constexpr std::int64_t perRound = std::int64_t{window} * lanes;
  for (const std::int64_t rounds = done + (n - done) / perRound * perRound; done < rounds;
       done += perRound) {
    Form::round(h, out + done, std::make_index_sequence<window>());
  }
  for (const std::int64_t whole = done + (n - done) / lanes * lanes; done < whole; done += lanes) {
    const u32 reduced = reduceLanes<lanes>(Form::stepAndShift(h));
    std::memcpy(out + done, &reduced, sizeof reduced);
  }
  // A partial last step: its values beyond n are made and dropped.
  const int rest = static_cast<int>(n - done);
  if (rest > 0) {
    alignas(64) std::uint32_t last[lanes];
    const u32 reduced = reduceLanes<lanes>(Form::stepAndShift(h));
    std::memcpy(last, &reduced, sizeof reduced);
    std::memcpy(out + done, last, static_cast<std::size_t>(rest) * sizeof last[0]);
  }
  const int used = rest > 0 ? rest : lanes;  // values of the newest vector within the n
  std::memcpy(r, h, sizeof h);
  const std::uint32_t* const end = r + (window - 1) * lanes + used;
  std::memcpy(history.r, end - kRandLag, sizeof history.r);
}

template <int lanes>
struct glibcFormOf;
template <>
struct glibcFormOf<4> {
  using type = vectorForm<4, kNear4, sizeof kFar4 / sizeof kFar4[0], kFar4>;
};
template <>
struct glibcFormOf<8> {
  using type = vectorForm<8, kNear8, sizeof kFar8 / sizeof kFar8[0], kFar8>;
};
template <>
struct glibcFormOf<16> {
  using type = vectorForm<16, kNear16, sizeof kFar16 / sizeof kFar16[0], kFar16>;
};

}  // namespace

#endif

}  // namespace spans

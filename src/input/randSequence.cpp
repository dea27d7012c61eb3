#include "input/randSequence.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <utility>

#include "input/randLanes.h"
#include "input/randSteps.h"
#include "input/temperatureRange.h"

namespace {

static_assert(kRandLag == 31 && kRandShortLag == 3,
              "the forms of the recurrence below are worked out for the lags 31 and 3");

// temperatureOf(v >> 1) in unsigned arithmetic, which the compiler turns
// into a multiplication without the sign fix-up of a signed remainder.
inline std::int32_t reduce(std::uint32_t v) {
  return static_cast<std::int32_t>((v >> 1) % static_cast<std::uint32_t>(kTemperatureValues)) +
         kLowestTemperature;
}

// The recurrence itself, one value at a time, on the history as a ring:
// r[k-31] is the oldest value, whose place the new one takes.
void advancePlain(randHistory& history, std::int32_t* out, std::int64_t n) {
  if (n <= 0) {
    return;
  }
  std::uint32_t ring[kRandLag];
  std::copy(history.r, history.r + kRandLag, ring);
  int oldest = 0;                        // r[k-31]
  int third = kRandLag - kRandShortLag;  // r[k-3]
  for (std::int64_t i = 0; i < n; ++i) {
    ring[oldest] += ring[third];
    out[i] = reduce(ring[oldest]);
    oldest = oldest + 1 == kRandLag ? 0 : oldest + 1;
    third = third + 1 == kRandLag ? 0 : third + 1;
  }
  std::copy(ring + oldest, ring + kRandLag, history.r);
  std::copy(ring, ring + oldest, history.r + (kRandLag - oldest));
}

// Whether a form of the recurrence, r[k] = r[k - near] + the sum of r[k - d]
// over the distances in far, holds on a sequence the plain one makes from an
// arbitrary start. Each form follows from the recurrence by substitution
// (below); this catches a slip in writing one down, at compile time.
template <std::size_t farCount>
constexpr bool formHolds(int near, const int (&far)[farCount]) {
  std::uint32_t r[200] = {};
  for (int k = 0; k < kRandLag; ++k) r[k] = 0x9E3779B9u * static_cast<std::uint32_t>(k + 1);
  for (int k = kRandLag; k < 200; ++k) r[k] = r[k - kRandLag] + r[k - kRandShortLag];
  for (int k = 64; k < 200; ++k) {
    std::uint32_t sum = r[k - near];
    for (int d : far) sum += r[k - d];
    if (sum != r[k]) return false;
  }
  return true;
}

// Substituting r[k-3] = r[k-34] + r[k-6] gives the 4-lane form; r[k-6] =
// r[k-37] + r[k-9] the 8-lane one; three more such steps the 16-lane one.
// Each form's terms are written here alone: the checks below and the steps
// that use them (vectorForm) both take them from these.
constexpr int kNear4 = 6;
constexpr int kFar4[] = {31, 34};
constexpr int kNear8 = 9;
constexpr int kFar8[] = {31, 34, 37};
constexpr int kNear16 = 18;
constexpr int kFar16[] = {31, 34, 37, 40, 43, 46};
static_assert(formHolds(kNear4, kFar4), "the 4-lane form");
static_assert(formHolds(kNear8, kFar8), "the 8-lane form");
static_assert(formHolds(kNear16, kFar16), "the 16-lane form");

}  // namespace

#if defined(SPANS_RAND_VECTOR_STEPS)

namespace {

// Lanes first .. first + lanes - 1 of the 2 * lanes lanes of a followed by b.
template <int first, typename V, std::size_t... lane>
inline V lanesFrom(const V& a, const V& b, std::index_sequence<lane...>) {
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
inline typename laneTypes<lanes>::u32 reduceLanes(typename laneTypes<lanes>::u32 v) {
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
  static constexpr int window = (farOf[farCount - 1] + lanes - 1) / lanes;
  static constexpr int warmUp = window * lanes - kRandLag;
  using u32 = typename laneTypes<lanes>::u32;
  static_assert(nearOf >= lanes, "a step's values must not read each other");
  static_assert((window - 1) * lanes >= kRandLag,
                "the 31 values that end a partial last step lie in the window");

  // r[k - d .. k - d + lanes) for the next step's first value k, with the
  // window's oldest vector at h[phase]: the vectors form a ring, each new
  // one taking the place of the oldest, so that no register is copied.
  template <int d, int phase>
  static u32 term(const u32 (&h)[window]) {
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
  static u32 farSum(const u32 (&h)[window], std::index_sequence<j...>) {
    return (term<farOf[j], phase>(h) + ...);
  }

  // The next `lanes` values, which take the oldest vector's place. The far
  // terms come from vectors made at least two steps ago, so only the near
  // term waits for the step before.
  template <int phase>
  static u32 step(u32 (&h)[window]) {
    const u32 next =
        farSum<phase>(h, std::make_index_sequence<farCount>()) + term<nearOf, phase>(h);
    h[phase] = next;
    return next;
  }

  // `window` steps, writing window * lanes reduced values to out; the ring
  // comes back to its first phase.
  template <std::size_t... phase>
  static void round(u32 (&h)[window], std::int32_t* out, std::index_sequence<phase...>) {
    const auto put = [&](std::size_t at, const u32& values) {
      const u32 reduced = reduceLanes<lanes>(values);
      std::memcpy(out + at * lanes, &reduced, sizeof reduced);
    };
    (put(phase, step<static_cast<int>(phase)>(h)), ...);
  }

  // One step with the ring at its first phase, which it keeps, by moving
  // every vector down one place.
  static u32 stepAndShift(u32 (&h)[window]) {
    const u32 next = step<0>(h);
    for (int j = 0; j + 1 < window; ++j) h[j] = h[j + 1];
    h[window - 1] = next;
    return next;
  }
};

template <typename Form>
void advanceByVectors(randHistory& history, std::int32_t* out, std::int64_t n) {
  if (n <= 0) {
    return;
  }
  constexpr int lanes = Form::lanes;
  constexpr int window = Form::window;
  using u32 = typename Form::u32;

  alignas(64) std::uint32_t r[window * lanes];
  std::copy(history.r, history.r + kRandLag, r);
  const std::int64_t warmUp = std::min<std::int64_t>(n, Form::warmUp);
  for (std::int64_t k = kRandLag; k < kRandLag + warmUp; ++k) {
    r[k] = r[k - kRandLag] + r[k - kRandShortLag];
    out[k - kRandLag] = reduce(r[k]);
  }
  if (warmUp < Form::warmUp) {
    std::copy(r + warmUp, r + warmUp + kRandLag, history.r);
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
  std::copy(end - kRandLag, end, history.r);
}

using form16 = vectorForm<16, kNear16, std::size(kFar16), kFar16>;
using form8 = vectorForm<8, kNear8, std::size(kFar8), kFar8>;
using form4 = vectorForm<4, kNear4, std::size(kFar4), kFar4>;

const randStep kSteps[] = {
#if defined(SPANS_RAND_LANES16)
    {"Lanes16", form16::lanes, form16::warmUp, advanceByVectors<form16>},
#endif
#if defined(SPANS_RAND_LANES8)
    {"Lanes8", form8::lanes, form8::warmUp, advanceByVectors<form8>},
#endif
    {"Lanes4", form4::lanes, form4::warmUp, advanceByVectors<form4>},
    {"Plain", 1, 0, advancePlain},
};

}  // namespace

#else

namespace {
const randStep kSteps[] = {{"Plain", 1, 0, advancePlain}};
}  // namespace

#endif

randStepList randSteps() { return {kSteps, static_cast<int>(sizeof kSteps / sizeof kSteps[0])}; }

const randStep& widestRandStep() { return kSteps[0]; }

void advanceRandSequence(randHistory& history, std::int32_t* out, std::int64_t n) {
  kSteps[0].advance(history, out, n);
}

#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "input/lanes.h"
#include "input/steps.h"
#include "input/temperatureRange.h"

namespace spans {

// glibc's rand(): an additive feedback sequence, r[k] = r[k-31] + r[k-3]
// (mod 2^32), each call returning r[k] >> 1. Its buffer is reached through
// POSIX setstate, which switches rand() to a caller's buffer and returns
// the previous one, in glibc's layout: 32 slots, the first holding the
// position 5 * rear + type, the other 31 the ring of the type-3 generator
// srand sets up. Anything else
// is refused, never guessed. glibcBuffer_posix.cpp has the calls;
// glibcBuffer_other.cpp, for a C library without setstate, refuses.

inline constexpr int kGlibcLag = 31;           // r[k-31]; also the words in the ring
inline constexpr int kGlibcShortLag = 3;       // r[k-3]
inline constexpr std::int32_t kGlibcType = 3;  // a position is 5 * rear + type
static_assert(kGlibcLag == kStateWords, "a step's state holds glibc's 31 words");

// A buffer of our own that setstate accepts: type 3 at rear 0, the ring
// whatever srand puts there. rand() can be pointed at one to run on a
// private copy, or to park while a fill works on the real buffer.
struct glibcBuffer {
  std::int32_t slots[1 + kGlibcLag] = {kGlibcType};
  char* buffer() { return reinterpret_cast<char*>(slots); }
};

// Points rand() at `buffer` (setstate) and returns the one it used before;
// nullptr, with rand() left alone, where setstate refuses or the C library
// has none. Precondition: a buffer setstate accepts (a glibcBuffer's
// or one it returned). Cost: one setstate.
char* swapGlibcBuffer(char* buffer);

// The generator's buffer while a fill runs the sequence itself.
struct glibcLoan {
  std::int32_t* slots;  // the position, then the ring
  int rear;             // index of r[k-3] in the ring
};

// Switches rand() away from its buffer and reads its last 31 words into
// `state`, oldest first. False, with rand() left exactly as it was, where
// the generator is not the additive one of lag 31. Cost: one setstate.
bool borrowGlibcBuffer(glibcLoan& loan, generatorState& state);

// Writes `state` back as the one after `calls` more calls than when it was
// borrowed and hands the buffer back to rand(). Precondition: loan comes
// from a successful borrowGlibcBuffer and nothing else has touched rand()
// since. Cost: one setstate.
void returnGlibcBuffer(const glibcLoan& loan, const generatorState& state, std::int64_t calls);

// The steps of this build (steps.h) on the last 31 words. A lane step runs
// a form of the recurrence whose nearest term lies at least `lanes` back
// (glibcForm below), after `warmUp` calls of the plain recurrence, which
// bring the 31 words up to the whole vectors the lane step reads.
const stepList& glibcSteps();

// temperatureOf(rand()) for n calls to arr[0 .. n), the buffer borrowed and
// handed back; true when it did so, false (the temperatures then by calls)
// where rand()'s generator is not there. Nothing is done for n <= 0. Cost:
// linear, a fraction of a rand() call per element; no division.
bool fillGlibc(std::int32_t* arr, std::int32_t n);

// The first fill's way of telling glibc's generator (fillRandom.h): takes
// `count` values from rand() into `values`, and says whether the state read
// from the setstate generator's buffer before predicted them all. Cost: two setstate
// calls and count additions of the recurrence besides the calls.
bool drawTellingGlibc(int* values, int count);

#if defined(SPANS_VECTOR_STEPS)
SPANS_LANES_BEGIN
namespace {

static_assert(kGlibcLag == 31 && kGlibcShortLag == 3,
              "the forms of the recurrence below are worked out for the lags 31 and 3");

// Whether r[k] = r[k - near] + the sum of r[k - d] over `far` holds on a
// sequence the plain recurrence makes from an arbitrary start: a slip in
// writing a form (below) down fails to compile.
template <std::size_t farCount>
constexpr bool formHolds(int near, const int (&far)[farCount]) {
  std::uint32_t r[200] = {};
  for (int k = 0; k < kGlibcLag; ++k) r[k] = 0x9E3779B9u * static_cast<std::uint32_t>(k + 1);
  for (int k = kGlibcLag; k < 200; ++k) r[k] = r[k - kGlibcLag] + r[k - kGlibcShortLag];
  for (int k = 64; k < 200; ++k) {
    std::uint32_t sum = r[k - near];
    for (int d : far) sum += r[k - d];
    if (sum != r[k]) return false;
  }
  return true;
}

// The form of each width, r[k] = r[k - near] + the r[k - far]: substituting
// r[k-3] = r[k-34] + r[k-6] gives the 4-lane form; r[k-6] = r[k-37] +
// r[k-9] the 8-lane one; three more such substitutions the 16-lane one.
// clang-format off
template <int lanes> struct glibcForm;
template <> struct glibcForm<4> { static constexpr int near = 6, far[] = {31, 34}; };
template <> struct glibcForm<8> { static constexpr int near = 9, far[] = {31, 34, 37}; };
template <> struct glibcForm<16> {
  static constexpr int near = 18, far[] = {31, 34, 37, 40, 43, 46};
};
// clang-format on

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

// One form of the recurrence as a lane step. The last `window` vectors of
// words stay in registers; r[k - d .. k - d + lanes) for the next vector's
// first word k is one of them or one shuffle of two neighbours. Written as
// a loop over memory, each vector would reload what the one before had just
// stored, at an offset that defeats store-to-load forwarding, and run at a
// fraction of the speed.
template <int lanesOf>
struct glibcLanes {
  static constexpr int lanes = lanesOf;
  using form = glibcForm<lanes>;
  static constexpr std::size_t farCount = sizeof form::far / sizeof form::far[0];
  static constexpr int window = (form::far[farCount - 1] + lanes - 1) / lanes;
  static constexpr int warmUp = window * lanes - kGlibcLag;
  using u32 = typename laneTypes<lanes>::u32;
  static_assert(formHolds(form::near, form::far), "the form follows from the recurrence");
  static_assert(form::near >= lanes, "a vector's words must not read each other");
  static_assert((window - 1) * lanes >= kGlibcLag,
                "the 31 words that end a partial last vector lie in the window");

  // r[k - d .. k - d + lanes) for the next vector's first word k, with the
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

  // Whether a far term lies exactly one vector beyond the near one (the
  // 16-lane form's r[k-34] and r[k-18]), off a vector's boundary: then the
  // two are one shuffle of sums of neighbouring vectors, as the shuffle is
  // linear, and the shuffles are what bounds the step, not the additions.
  static constexpr bool nearIsPaired = [] {
    for (const int d : form::far) {
      if (d == form::near + lanes && (window * lanes - d) % lanes != 0) return true;
    }
    return false;
  }();

  // Whether r[k - d .. k - d + lanes) reaches into the newest vector.
  static constexpr bool fromNewest(int d) { return d < 2 * lanes; }

  // A far term in the sum of those that do not wait for the newest vector,
  // or in the one of those that do (`recent`), or 0.
  template <bool recent, int d, int phase>
  SPANS_LANES_INLINE static u32 farTerm(const u32 (&h)[window]) {
    if constexpr ((nearIsPaired && d == form::near + lanes) || fromNewest(d) != recent) {
      return u32{};  // in nearTerms, or in the other sum
    } else {
      return term<d, phase>(h);
    }
  }

  template <int phase>
  SPANS_LANES_INLINE static u32 nearTerms(const u32 (&h)[window]) {
    if constexpr (nearIsPaired) {
      constexpr int offset = window * lanes - form::near - lanes;
      constexpr int at = (phase + offset / lanes) % window;
      return lanesFrom<offset % lanes>(h[at] + h[(at + 1) % window],
                                       h[(at + 1) % window] + h[(at + 2) % window],
                                       std::make_index_sequence<lanes>());
    } else {
      return term<form::near, phase>(h);
    }
  }

  template <bool recent, int phase, std::size_t... j>
  SPANS_LANES_INLINE static u32 farSum(const u32 (&h)[window], std::index_sequence<j...>) {
    return (farTerm<recent, form::far[j], phase>(h) + ...);
  }

  // The next `lanes` words, which take the oldest vector's place. The far
  // terms lie 31 or more words back, in vectors made before the newest
  // but for one lane of r[k-31] with 16 lanes; the near term and that one
  // are summed last, so that the chain from one vector to the next is a
  // shuffle and two additions, not one addition per term.
  template <int phase>
  SPANS_LANES_INLINE static u32 next(u32 (&h)[window]) {
    constexpr auto terms = std::make_index_sequence<farCount>();
    const u32 words =
        farSum<false, phase>(h, terms) + (farSum<true, phase>(h, terms) + nearTerms<phase>(h));
    h[phase] = words;
    return words;
  }

  // temperatureOf(r >> 1) of every lane: the value rand() returns is r >> 1.
  SPANS_LANES_INLINE static u32 reduced(const u32& words) {
    return temperatureOfHalfLanes<lanes>(words);
  }

  // `window` vectors, writing window * lanes temperatures to out; the ring comes
  // back to its first phase.
  template <bool stream, std::size_t... phase>
  SPANS_LANES_INLINE static void round(u32 (&h)[window], std::int32_t* out,
                                       std::index_sequence<phase...>) {
    (storeLanes<lanes, stream>(out + phase * lanes, reduced(next<static_cast<int>(phase)>(h))),
     ...);
  }

  // One vector with the ring at its first phase, which it keeps, by moving
  // every vector down one place.
  SPANS_LANES_INLINE static u32 nextAndShift(u32 (&h)[window]) {
    const u32 words = next<0>(h);
    for (int j = 0; j + 1 < window; ++j) h[j] = h[j + 1];
    h[window - 1] = words;
    return words;
  }

  // The whole vectors of out[done .. n), from done on; out + done on a line
  // boundary where `stream`.
  template <bool stream>
  SPANS_LANES_INLINE static void wholeVectors(u32 (&h)[window], std::int32_t* out,
                                              std::int64_t& done, std::int64_t n) {
    constexpr std::int64_t perRound = std::int64_t{window} * lanes;
    // The rounds on a copy of the ring that nothing takes the address of,
    // which g++ keeps in registers, instead of storing every new vector to
    // the caller's ring as well.
    u32 ring[window];
    for (int j = 0; j < window; ++j) ring[j] = h[j];
    for (const std::int64_t rounds = done + (n - done) / perRound * perRound; done < rounds;
         done += perRound) {
      round<stream>(ring, out + done, std::make_index_sequence<window>());
    }
    for (int j = 0; j < window; ++j) h[j] = ring[j];
    for (const std::int64_t whole = done + (n - done) / lanes * lanes; done < whole;
         done += lanes) {
      storeLanes<lanes, stream>(out + done, reduced(nextAndShift(h)));
    }
  }

  static void advance(generatorState& state, std::int32_t* out, std::int64_t n) {
    if (n <= 0) return;
    const bool stream = kStreamingStores && n >= kStreamFrom;
    // The plain recurrence first: the warm-up, and where the step streams,
    // as many calls more as bring its first vector to a line boundary.
    const std::int64_t lead = warmUp + (stream ? elementsToLine(out + warmUp) : 0);
    alignas(64) std::uint32_t r[window * lanes + kLineElements];
    std::memcpy(r, state.words, sizeof state.words);
    const std::int64_t before = n < lead ? n : lead;
    for (std::int64_t k = kGlibcLag; k < kGlibcLag + before; ++k) {
      r[k] = r[k - kGlibcLag] + r[k - kGlibcShortLag];
      out[k - kGlibcLag] = temperatureOfLane(r[k] >> 1);
    }
    if (before < lead) {
      std::memcpy(state.words, r + before, sizeof state.words);
      return;
    }
    u32 h[window];
    std::memcpy(h, r + (lead - warmUp), sizeof h);
    std::int64_t done = lead;
    if (stream) {
      wholeVectors<true>(h, out, done, n);
      fenceStreaming();
    } else {
      wholeVectors<false>(h, out, done, n);
    }
    // A partial last vector: its words beyond the n calls are made and dropped.
    const int rest = static_cast<int>(n - done);
    if (rest > 0) {
      const u32 last = reduced(nextAndShift(h));
      std::memcpy(out + done, &last, static_cast<std::size_t>(rest) * sizeof(std::int32_t));
    }
    const int used = rest > 0 ? rest : lanes;  // words of the newest vector within the n calls
    std::memcpy(r, h, sizeof h);
    std::memcpy(state.words, r + (window - 1) * lanes + used - kGlibcLag, sizeof state.words);
  }
};

// glibc's lane step as its lane file's table lists it.
template <int lanes>
constexpr step glibcStep() {
  using steps = glibcLanes<lanes>;
  return {laneStepName(lanes),   lanes,          steps::warmUp,
          steps::window * lanes, steps::advance, kStreamingStores ? kStreamFrom : 0};
}

}  // namespace
SPANS_LANES_END
#endif

}  // namespace spans

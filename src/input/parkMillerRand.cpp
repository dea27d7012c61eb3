/*
 * Advances the Park and Miller state x, writing one temperature per call. Each form has a table of
 * steps, widest first and the plain loop last; parkMillerSteps drops the entries too wide for this
 * CPU, and advanceParkMiller runs the first one left.
 */
#include "input/parkMillerRand.h"

#include "input/laneSteps.h"
#include "input/temperatureRange.h"

namespace spans {

namespace {

template <parkMillerForm form>
void advancePlain(std::uint32_t& state, std::int32_t* out, std::int64_t n) {
  // Kept local because out may legally alias state, which would force a store per element.
  std::uint32_t x = state;
  for (std::int64_t i = 0; i < n; ++i) {
    x = parkMillerNext(x);
    out[i] = temperatureOf(static_cast<int>(x - static_cast<std::uint32_t>(form)));
  }
  state = x;
}

const stateStep kDarwinSteps[] = {
#if defined(SPANS_RAND_LANES16)
    {"Lanes16", 16, parkMillerDarwinLanes16},
#endif
#if defined(SPANS_RAND_LANES8)
    {"Lanes8", 8, parkMillerDarwinLanes8},
#endif
#if defined(SPANS_RAND_VECTOR_STEPS)
    {"Lanes4", 4, parkMillerDarwinLanes4},
#endif
    {"Plain", 1, advancePlain<parkMillerForm::darwin>},
};

const stateStep kFreeBsdSteps[] = {
#if defined(SPANS_RAND_LANES16)
    {"Lanes16", 16, parkMillerFreeBsdLanes16},
#endif
#if defined(SPANS_RAND_LANES8)
    {"Lanes8", 8, parkMillerFreeBsdLanes8},
#endif
#if defined(SPANS_RAND_VECTOR_STEPS)
    {"Lanes4", 4, parkMillerFreeBsdLanes4},
#endif
    {"Plain", 1, advancePlain<parkMillerForm::freeBsd>},
};

constexpr int kStepCount = static_cast<int>(sizeof kDarwinSteps / sizeof kDarwinSteps[0]);
static_assert(sizeof kFreeBsdSteps == sizeof kDarwinSteps, "both forms have every width");

}  // namespace

stateStepList parkMillerSteps(parkMillerForm form) {
  // Found once on Darwin's table and used for both, so the two must list the same widths in the
  // same order. With 16, 8 and 4 lanes built and a CPU that stops at AVX2, first is 1 and three
  // steps remain.
  static const int first = firstRunnableStep(kDarwinSteps);
  const stateStep* const steps = form == parkMillerForm::darwin ? kDarwinSteps : kFreeBsdSteps;
  return {steps + first, kStepCount - first};
}

void advanceParkMiller(parkMillerForm form, std::uint32_t& state, std::int32_t* out,
                       std::int64_t n) {
  parkMillerSteps(form).steps[0].advance(state, out, n);
}

}  // namespace spans

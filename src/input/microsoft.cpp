/*
 * Recovers the state of rand() from a few of its values, steps a copy of it on to fill an array,
 * and hands the result back through srand. The fill and the resume share one search, whose answer
 * is the state just after the first value, so both step on from there before a seed is right.
 * Where no single state fits, the fill goes on by calls.
 */
#include "input/microsoft.h"

#include <algorithm>
#include <cstdlib>

#include "input/temperatureRange.h"

namespace spans {

namespace {

void advancePlain(generatorState& state, std::int32_t* out, std::int64_t n) {
  std::uint32_t s = state.words[0];
  for (std::int64_t i = 0; i < n; ++i) {
    s = microsoftModel::next(s);
    out[i] = temperatureOf(static_cast<int>(microsoftModel::output(s)));
  }
  state.words[0] = s;
}

}  // namespace

int microsoftStates(const int* outputs, int count, std::uint32_t* states, int capacity) {
  using model = microsoftModel;
  // A value above 32767 would reach bit 31 once shifted, and the candidates are to have that bit
  // clear.
  if (outputs[0] < 0 || static_cast<std::uint32_t>(outputs[0]) > model::kOutputMask) return 0;
  const std::uint32_t high = static_cast<std::uint32_t>(outputs[0]) << model::kOutputShift;
  int found = 0;
  for (std::uint32_t low = 0; low <= 0xFFFFu; ++low) {
    const std::uint32_t first = high | low;
    std::uint32_t s = first;
    int k = 1;
    while (k < count && static_cast<int>(model::output(s = model::next(s))) == outputs[k]) ++k;
    if (k == count) {
      // Counting goes on past the capacity, so a caller with room for one state still learns that
      // several fit.
      if (found < capacity) states[found] = first;
      ++found;
    }
  }
  return found;
}

const stepList& microsoftSteps() {
  static const stepList steps = stepsOf(&laneTable::microsoft, {"Plain", 1, 0, 1, advancePlain, 0});
  return steps;
}

bool fillMicrosoft(std::int32_t* arr, std::int32_t n) {
  if (n <= 0) return true;
  // Three values leave about one state in 2^14 besides the true one open;
  // each more value, one in 2^15 of those.
  constexpr int kFirstOutputs = 3;
  constexpr int kMostOutputs = 8;
  int outputs[kMostOutputs];
  int taken = 0;
  generatorState state{};
  int found = 0;
  while (taken < kMostOutputs && (taken < kFirstOutputs || found > 1)) {
    outputs[taken++] = std::rand();
    if (taken >= kFirstOutputs) found = microsoftStates(outputs, taken, state.words, 1);
  }
  // With n = 2, three values are taken but only two written.
  const std::int32_t written = std::min<std::int32_t>(taken, n);
  for (std::int32_t i = 0; i < written; ++i) arr[i] = temperatureOf(outputs[i]);
  if (found != 1) {
    for (std::int32_t i = written; i < n; ++i) arr[i] = temperatureOf(std::rand());
    return false;
  }
  // The state is the one after the first call; the values taken beyond n
  // are given back by srand.
  microsoftSteps().steps[0].advance(state, arr + 1, n - 1);
  std::srand(state.words[0]);
  return true;
}

bool resumeMicrosoft(const int* values, int count, unsigned& seed) {
  std::uint32_t state = 0;
  if (count < 3 || microsoftStates(values, count, &state, 1) != 1) return false;
  // The search gives the state after values[0], so three values need two steps.
  for (int k = 1; k < count; ++k) state = microsoftModel::next(state);
  seed = state;
  return true;
}

}  // namespace spans

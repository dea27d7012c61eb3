#include "input/fillRandom.h"

#include <cstdlib>
#include <vector>

#include "input/randState.h"
#include "input/randSteps.h"
#include "input/temperatureRange.h"

namespace {

void fillPerCall(std::int32_t* arr, std::int32_t n) {
  for (std::int32_t i = 0; i < n; ++i) {
    arr[i] = temperatureOf(std::rand());
  }
}

void fillFromState(std::int32_t* arr, std::int32_t n) {
  if (n <= 0) {
    return;
  }
  randLoan loan{};
  randHistory history{};
  if (!borrowRandState(loan, history)) {
    fillPerCall(arr, n);
    return;
  }
  advanceRandSequence(history, arr, n);
  returnRandState(loan, history, n);
}

}  // namespace

bool fillMatchesRand(fillFunction candidate) {
  // A length of 1, lengths around the 31 values of the state and around the
  // ends of the fill's warm-up and of its first vector step, each one short,
  // exact and one over, and two long ones that end partway into a step, so
  // that a fill that slips at a boundary shows.
  const randStep& step = widestRandStep();
  std::vector<std::int32_t> lengths = {1, 2, 1000, 9003};
  for (const int edge : {kRandLag, step.warmUp, step.warmUp + step.lanes}) {
    for (const int length : {edge - 1, edge, edge + 1}) {
      if (length > 0) lengths.push_back(length);
    }
  }
  std::vector<std::int32_t> got;
  std::vector<std::int32_t> expected;
  randStateBuffer forCandidate;
  randStateBuffer forRand;
  char* const callers = swapRandState(forCandidate.state());
  if (callers == nullptr) {
    return false;
  }
  std::srand(20261220);
  for (std::int32_t n : lengths) {
    got.resize(got.size() + static_cast<std::size_t>(n));
    candidate(got.data() + got.size() - static_cast<std::size_t>(n), n);
    got.push_back(std::rand());  // a rand() call between fills continues the sequence
  }
  swapRandState(forRand.state());
  std::srand(20261220);
  for (std::int32_t n : lengths) {
    for (std::int32_t i = 0; i < n; ++i) expected.push_back(temperatureOf(std::rand()));
    expected.push_back(std::rand());
  }
  swapRandState(callers);
  return got == expected;
}

fillPath chosenFillPath() {
  static const fillPath chosen =
      fillMatchesRand(fillFromState) ? fillPath::fromState : fillPath::perCall;
  return chosen;
}

void fillRandomBy(fillPath path, std::int32_t* arr, std::int32_t n) {
  if (path == fillPath::fromState) {
    fillFromState(arr, n);
  } else {
    fillPerCall(arr, n);
  }
}

void fillRandom(std::int32_t* arr, std::int32_t n) { fillRandomBy(chosenFillPath(), arr, n); }

#include "input/randModels.h"

#include <algorithm>
#include <cstdlib>

#include "input/microsoftRand.h"
#include "input/parkMillerRand.h"
#include "input/randState.h"
#include "input/temperatureRange.h"

namespace spans {

namespace {

// arr[from .. n) by one rand() call each: a model's way out, so that what
// it wrote is rand()'s whatever generator turned out to be there.
bool callsFrom(std::int32_t* arr, std::int32_t from, std::int32_t n) {
  for (std::int32_t i = from; i < n; ++i) arr[i] = temperatureOf(std::rand());
  return false;
}

bool fillParkMiller(parkMillerForm form, std::int32_t* arr, std::int32_t n) {
  if (n <= 0) return true;
  const int first = std::rand();
  arr[0] = temperatureOf(first);
  const auto shift = static_cast<std::uint32_t>(form);
  // A call's x lies in 1 .. 2^31 - 2; Darwin's first call after srand of
  // a multiple of 2^31 - 1 leaves 0, which the next call takes as its
  // stand-in, as srand of the stand-in would.
  std::uint32_t x = static_cast<std::uint32_t>(first) + shift;
  if (form == parkMillerForm::darwin && x == 0) x = kParkMillerZeroState;
  if (first < 0 || x >= kParkMillerModulus) return callsFrom(arr, 1, n);
  advanceParkMiller(form, x, arr + 1, n - 1);
  std::srand(x - shift);
  return true;
}

}  // namespace

bool fillGlibc(std::int32_t* arr, std::int32_t n) {
  if (n <= 0) return true;
  randLoan loan{};
  randHistory history{};
  if (!borrowRandState(loan, history)) return callsFrom(arr, 0, n);
  advanceRandSequence(history, arr, n);
  returnRandState(loan, history, n);
  return true;
}

bool fillMicrosoft(std::int32_t* arr, std::int32_t n) {
  if (n <= 0) return true;
  // Three values leave about one state in 2^14 besides the true one open;
  // each more value, one in 2^15 of those.
  constexpr int kFirstOutputs = 3;
  constexpr int kMostOutputs = 8;
  int outputs[kMostOutputs];
  int taken = 0;
  std::uint32_t state = 0;
  int found = 0;
  while (taken < kMostOutputs && (taken < kFirstOutputs || found > 1)) {
    outputs[taken++] = std::rand();
    if (taken >= kFirstOutputs) found = microsoftStates(outputs, taken, &state, 1);
  }
  const std::int32_t written = std::min<std::int32_t>(taken, n);
  for (std::int32_t i = 0; i < written; ++i) arr[i] = temperatureOf(outputs[i]);
  if (found != 1) return callsFrom(arr, written, n);
  // state is the one after the first call; the values taken beyond n are
  // given back by srand.
  advanceMicrosoft(state, arr + 1, n - 1);
  std::srand(state);
  return true;
}

bool fillParkMillerDarwin(std::int32_t* arr, std::int32_t n) {
  return fillParkMiller(parkMillerForm::darwin, arr, n);
}

bool fillParkMillerFreeBsd(std::int32_t* arr, std::int32_t n) {
  return fillParkMiller(parkMillerForm::freeBsd, arr, n);
}

}  // namespace spans

#include "input/randModels.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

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

// x after the calls that returned values[0 .. count), by Park and
// Miller's generator in `form`; 0 where they do not follow it.
std::uint32_t parkMillerAfter(parkMillerForm form, const int* values, int count) {
  const auto shift = static_cast<std::uint32_t>(form);
  // A call's x lies in 1 .. 2^31 - 2; Darwin's first call after srand of
  // a multiple of 2^31 - 1 leaves 0, which the next call takes as its
  // stand-in, as srand of the stand-in would.
  std::uint32_t x = static_cast<std::uint32_t>(values[0]) + shift;
  if (form == parkMillerForm::darwin && x == 0) x = kParkMillerZeroState;
  if (values[0] < 0 || x >= kParkMillerModulus) return 0;
  for (int k = 1; k < count; ++k) {
    x = parkMillerNext(x);
    if (static_cast<std::uint32_t>(values[k]) + shift != x) return 0;
  }
  return x;
}

bool resumeParkMiller(parkMillerForm form, const int* values, int count, unsigned& seed) {
  const std::uint32_t x = parkMillerAfter(form, values, count);
  seed = x - static_cast<std::uint32_t>(form);
  return x != 0;
}

bool fillParkMiller(parkMillerForm form, std::int32_t* arr, std::int32_t n) {
  if (n <= 0) return true;
  const int first = std::rand();
  arr[0] = temperatureOf(first);
  std::uint32_t x = parkMillerAfter(form, &first, 1);
  if (x == 0) return callsFrom(arr, 1, n);
  advanceParkMiller(form, x, arr + 1, n - 1);
  std::srand(x - static_cast<std::uint32_t>(form));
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

bool resumeMicrosoft(const int* values, int count, unsigned& seed) {
  std::uint32_t state = 0;
  if (count < 3 || microsoftStates(values, count, &state, 1) != 1) return false;
  for (int k = 1; k < count; ++k) state = microsoftNext(state);
  seed = state;
  return true;
}

bool resumeParkMillerDarwin(const int* values, int count, unsigned& seed) {
  return resumeParkMiller(parkMillerForm::darwin, values, count, seed);
}

bool resumeParkMillerFreeBsd(const int* values, int count, unsigned& seed) {
  return resumeParkMiller(parkMillerForm::freeBsd, values, count, seed);
}

bool peekGlibcState(randHistory& history) {
  randLoan loan{};
  if (!borrowRandState(loan, history)) return false;
  returnRandState(loan, history, 0);
  return true;
}

bool glibcPredicts(const randHistory& history, const int* values, int count) {
  std::vector<std::uint32_t> r(history.r, history.r + kRandLag);
  for (int k = 0; k < count; ++k) {
    r.push_back(r[r.size() - kRandLag] + r[r.size() - kRandShortLag]);
    if (static_cast<std::uint32_t>(values[k]) != r.back() >> 1) return false;
  }
  return true;
}

bool fillParkMillerDarwin(std::int32_t* arr, std::int32_t n) {
  return fillParkMiller(parkMillerForm::darwin, arr, n);
}

bool fillParkMillerFreeBsd(std::int32_t* arr, std::int32_t n) {
  return fillParkMiller(parkMillerForm::freeBsd, arr, n);
}

}  // namespace spans

/*
 * Fills an array from a Park and Miller generator whose x is read off a single value, since a call
 * returns all of x less a fixed shift. The fill takes one call, steps x through the remaining
 * elements and seeds rand() with the word for the last x. The resume checks a whole run of values
 * instead. Both rest on xAfter, where 0 means failure: the modulus is prime, so no x in range ever
 * steps to 0.
 */
#include "input/parkMiller.h"

#include <cstdlib>

#include "input/temperatureRange.h"

namespace spans {

namespace {

template <parkMillerVariant variant>
void advancePlain(generatorState& state, std::int32_t* out, std::int64_t n) {
  std::uint32_t x = state.words[0];
  for (std::int64_t i = 0; i < n; ++i) {
    x = parkMillerModel<variant>::next(x);
    out[i] = temperatureOf(static_cast<int>(parkMillerModel<variant>::output(x)));
  }
  state.words[0] = x;
}

// x after the calls that returned values[0 .. count), by the variant's
// generator; 0 where they do not follow it.
template <parkMillerVariant variant>
std::uint32_t xAfter(const int* values, int count) {
  using model = parkMillerModel<variant>;
  // A call's x lies in 1 .. 2^31 - 2; Darwin's first call after srand of
  // a multiple of 2^31 - 1 leaves 0, which the next call takes as its
  // stand-in, as srand of the stand-in would.
  std::uint32_t x = static_cast<std::uint32_t>(values[0]) + model::kShift;
  if (variant == parkMillerVariant::darwin && x == 0) x = kParkMillerZeroStandIn;
  // For freeBsd, -1 gives x = 0 and 2147483646 gives the modulus itself; both are refused, and
  // 2147483645 is the largest value accepted.
  if (values[0] < 0 || x >= kParkMillerModulus) return 0;
  for (int k = 1; k < count; ++k) {
    x = model::next(x);
    if (static_cast<std::uint32_t>(values[k]) != model::output(x)) return 0;
  }
  return x;
}

}  // namespace

template <parkMillerVariant variant>
const stepList& parkMillerSteps() {
  static const stepList steps =
      stepsOf(variant == parkMillerVariant::darwin ? &laneTable::parkMillerDarwin
                                                   : &laneTable::parkMillerFreeBsd,
              {"Plain", 1, 0, 1, advancePlain<variant>, 0});
  return steps;
}

template <parkMillerVariant variant>
bool fillParkMiller(std::int32_t* arr, std::int32_t n) {
  if (n <= 0) return true;
  const int first = std::rand();
  arr[0] = temperatureOf(first);
  generatorState state{{xAfter<variant>(&first, 1)}};
  if (state.words[0] == 0) {
    // The first value is already used and written, so the calls go on from arr[1].
    for (std::int32_t i = 1; i < n; ++i) arr[i] = temperatureOf(std::rand());
    return false;
  }
  parkMillerSteps<variant>().steps[0].advance(state, arr + 1, n - 1);
  // srand takes the stored word, not x: for freeBsd a first value of 16806 means x = 16807, and
  // with n = 1 the seed is 16806 again.
  std::srand(parkMillerModel<variant>::output(state.words[0]));
  return true;
}

template <parkMillerVariant variant>
bool resumeParkMiller(const int* values, int count, unsigned& seed) {
  const std::uint32_t x = xAfter<variant>(values, count);
  // Written on failure too, from x = 0, so seed means something only when the result is true.
  seed = parkMillerModel<variant>::output(x);
  return x != 0;
}

// The template bodies are in this source file, so a further variant needs its own three lines here
// to link.
template const stepList& parkMillerSteps<parkMillerVariant::darwin>();
template const stepList& parkMillerSteps<parkMillerVariant::freeBsd>();
template bool fillParkMiller<parkMillerVariant::darwin>(std::int32_t*, std::int32_t);
template bool fillParkMiller<parkMillerVariant::freeBsd>(std::int32_t*, std::int32_t);
template bool resumeParkMiller<parkMillerVariant::darwin>(const int*, int, unsigned&);
template bool resumeParkMiller<parkMillerVariant::freeBsd>(const int*, int, unsigned&);

}  // namespace spans

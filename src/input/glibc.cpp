#include "input/glibc.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace spans {

namespace {

// The recurrence itself, one word at a time, on the 31 words as a ring:
// r[k-31] is the oldest word, whose place the new one takes. The value
// (the word >> 1) reduced in unsigned arithmetic, which the compiler turns into a
// multiplication without the sign fix-up of a signed remainder.
void advancePlain(generatorState& state, std::int32_t* out, std::int64_t n) {
  if (n <= 0) return;
  std::uint32_t ring[kGlibcLag];
  std::copy(state.words, state.words + kGlibcLag, ring);
  int oldest = 0;                          // r[k-31]
  int third = kGlibcLag - kGlibcShortLag;  // r[k-3]
  for (std::int64_t i = 0; i < n; ++i) {
    ring[oldest] += ring[third];
    out[i] = static_cast<std::int32_t>((ring[oldest] >> 1) %
                                       static_cast<std::uint32_t>(kTemperatureValues)) +
             kLowestTemperature;
    oldest = oldest + 1 == kGlibcLag ? 0 : oldest + 1;
    third = third + 1 == kGlibcLag ? 0 : third + 1;
  }
  std::copy(ring + oldest, ring + kGlibcLag, state.words);
  std::copy(ring, ring + oldest, state.words + (kGlibcLag - oldest));
}

}  // namespace

const stepList& glibcSteps() {
  static const stepList steps = stepsOf(&laneTable::glibc, {"Plain", 1, 0, 1, advancePlain, 0});
  return steps;
}

bool fillGlibc(std::int32_t* arr, std::int32_t n) {
  if (n <= 0) return true;
  glibcLoan loan{};
  generatorState state{};
  if (!borrowGlibcBuffer(loan, state)) {
    for (std::int32_t i = 0; i < n; ++i) arr[i] = temperatureOf(std::rand());
    return false;
  }
  glibcSteps().steps[0].advance(state, arr, n);
  returnGlibcBuffer(loan, state, n);
  return true;
}

bool drawTellingGlibc(int* values, int count) {
  glibcLoan loan{};
  generatorState state{};
  const bool there = borrowGlibcBuffer(loan, state);
  if (there) returnGlibcBuffer(loan, state, 0);
  std::vector<std::uint32_t> r(state.words, state.words + kGlibcLag);
  bool predicted = there;
  for (int k = 0; k < count; ++k) {
    values[k] = std::rand();
    r.push_back(r[r.size() - kGlibcLag] + r[r.size() - kGlibcShortLag]);
    predicted = predicted && static_cast<std::uint32_t>(values[k]) == r.back() >> 1;
  }
  return predicted;
}

}  // namespace spans

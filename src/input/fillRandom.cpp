#include "input/fillRandom.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "input/glibc.h"
#include "input/microsoft.h"
#include "input/musl.h"
#include "input/parkMiller.h"
#include "input/steps.h"
#include "input/temperatureRange.h"

namespace spans {

namespace {

bool fillPerCall(std::int32_t* arr, std::int32_t n) {
  for (std::int32_t i = 0; i < n; ++i) arr[i] = temperatureOf(std::rand());
  return true;
}

template <fillFunction fill>
bool fillChecks() {
  return fillMatchesRand(fill);
}
bool muslChecks();
bool callsCheck() { return true; }

// One row per path, in the order the check tries them, calls last:
//   fill    its fill (the model's, or calls)
//   check   whether rand() is its generator
//   resume  how the first fill tells its generator from values and puts it
//           back through srand (microsoft.h, parkMiller.h); nullptr where it
//           cannot (glibc's, peeked instead; musl's, whose state srand
//           cannot set; calls)
//   steps   the model's steps, whose edges the check's lengths cross
struct pathRow {
  fillPath path;
  const char* name;
  fillFunction fill;
  bool (*check)();
  bool (*resume)(const int* values, int count, unsigned& seed);
  const stepList& (*steps)();
};

const stepList& parkMillerDarwinSteps() { return parkMillerSteps(parkMillerForm::darwin); }
const stepList& parkMillerFreeBsdSteps() { return parkMillerSteps(parkMillerForm::freeBsd); }

constexpr pathRow kPaths[] = {
    {fillPath::glibc, "Glibc", fillGlibc, fillChecks<fillGlibc>, nullptr, glibcSteps},
    {fillPath::microsoft, "Microsoft", fillMicrosoft, fillChecks<fillMicrosoft>, resumeMicrosoft,
     microsoftSteps},
    {fillPath::parkMillerDarwin, "ParkMillerDarwin", fillParkMillerDarwin,
     fillChecks<fillParkMillerDarwin>, resumeParkMillerDarwin, parkMillerDarwinSteps},
    {fillPath::parkMillerFreeBsd, "ParkMillerFreeBsd", fillParkMillerFreeBsd,
     fillChecks<fillParkMillerFreeBsd>, resumeParkMillerFreeBsd, parkMillerFreeBsdSteps},
    {fillPath::musl, "Musl", fillPerCall, muslChecks, nullptr, nullptr},
    {fillPath::perCall, "PerCall", fillPerCall, callsCheck, nullptr, nullptr},
};

const pathRow& rowOf(fillPath path) {
  for (const pathRow& row : kPaths) {
    if (row.path == path) return row;
  }
  return kPaths[sizeof kPaths / sizeof kPaths[0] - 1];
}

// Seeds where the generators part: 0 (glibc takes it as 1, Darwin's first
// call as its stand-in, musl's state wraps), the multiples of 2^31 - 1 and
// their neighbours (Darwin's first call leaves 0 after them, FreeBSD's
// reduction wraps there) and the top of the unsigned range.
constexpr unsigned kEdgeSeeds[] = {0u,          1u,          2u,          2147483646u, 2147483647u,
                                   2147483648u, 4294967293u, 4294967294u, 4294967295u};
// After each edge seed a fill of two first, so that a model's own step
// right after the seeding shows, then short ones.
constexpr std::int32_t kEdgeLengths[] = {2, 1, 3, 40};
constexpr unsigned kLongSeed = 20261220u;

// For the long seed: 1, 2 and the 31 values of glibc's state; for every
// step of every model, one short of, at and one over the end of its warm-up,
// of its first vector and of its first round, each also with the one value
// a one-word model's fill takes from rand() before its step; and two long
// ones that end partway into a step.
std::vector<std::int32_t> longLengths() {
  std::vector<std::int32_t> lengths = {1, 2, kGlibcLag - 1, kGlibcLag, kGlibcLag + 1, 1000, 9003};
  for (const pathRow& row : kPaths) {
    if (row.steps == nullptr) continue;
    const stepList& steps = row.steps();
    for (int i = 0; i < steps.count; ++i) {
      const step& s = steps.steps[i];
      for (const int edge : {s.warmUp, s.warmUp + s.lanes, s.warmUp + s.round}) {
        for (const int length : {edge - 1, edge, edge + 1, edge + 2}) {
          if (length > 0 && std::find(lengths.begin(), lengths.end(), length) == lengths.end()) {
            lengths.push_back(length);
          }
        }
      }
    }
  }
  return lengths;
}

// Every fill of the check by `fill`, each followed by one rand() call,
// all appended to `values`; false when a fill returned false.
bool drawAll(fillFunction fill, std::vector<std::int32_t>& values) {
  bool own = true;
  const auto draw = [&](std::int32_t n) {
    const std::size_t at = values.size();
    values.resize(at + static_cast<std::size_t>(n));
    own = fill(values.data() + at, n) && own;
    values.push_back(std::rand());  // a rand() call between fills continues the sequence
  };
  for (const unsigned seed : kEdgeSeeds) {
    std::srand(seed);
    for (const std::int32_t n : kEdgeLengths) draw(n);
  }
  std::srand(kLongSeed);
  for (const std::int32_t n : longLengths()) draw(n);
  return own;
}

// musl's generator, after the same seeds, against its model.
bool muslChecks() {
  constexpr int kAfterEdge = 40;
  constexpr int kAfterLong = 1000;
  std::vector<int> values(kAfterLong);
  for (const unsigned seed : kEdgeSeeds) {
    std::srand(seed);
    for (int k = 0; k < kAfterEdge; ++k) values[static_cast<std::size_t>(k)] = std::rand();
    if (!muslFollowsSeed(seed, values.data(), kAfterEdge)) return false;
  }
  std::srand(kLongSeed);
  for (int& value : values) value = std::rand();
  return muslFollowsSeed(kLongSeed, values.data(), kAfterLong);
}

// The process's choice, made once: by chosenFillPath, or by the first
// fill long enough to make it.
bool gChosen = false;
fillPath gPath = fillPath::perCall;

// The first fill's choice, from its first kChoiceValues values, which it
// takes from rand() as its own: a model that predicts them is checked,
// and the caller's generator put back after the check, where those calls
// left it; with none, rand() is never seeded, so an unknown generator
// stays where the caller had it.
void chooseInFill(std::int32_t* arr, std::int32_t n) {
  generatorState peeked{};
  const bool glibcThere = peekGlibcState(peeked);
  int values[kChoiceValues];
  for (int& value : values) value = std::rand();
  for (int k = 0; k < kChoiceValues; ++k) arr[k] = temperatureOf(values[k]);
  fillPath chosen = fillPath::perCall;
  if (glibcThere && glibcPredicts(peeked, values, kChoiceValues)) {
    // rand() runs the setstate generator, so the check runs on a private
    // copy of it and leaves the caller's alone.
    if (fillMatchesRand(fillGlibc)) chosen = fillPath::glibc;
  } else {
    for (const pathRow& row : kPaths) {
      unsigned seed = 0;
      if (row.resume == nullptr || !row.resume(values, kChoiceValues, seed)) continue;
      if (row.check()) chosen = row.path;
      std::srand(seed);
      break;
    }
  }
  gPath = chosen;
  gChosen = true;
  fillRandomBy(chosen, arr + kChoiceValues, n - kChoiceValues);
}

}  // namespace

const char* fillPathName(fillPath path) { return rowOf(path).name; }

fillFunction fillOf(fillPath path) { return rowOf(path).fill; }

bool fillMatchesRand(fillFunction candidate) {
  glibcStateBuffer forCandidate;
  glibcStateBuffer forRand;
  char* const callers = swapGlibcState(forCandidate.buffer());
  std::vector<std::int32_t> got;
  std::vector<std::int32_t> expected;
  const bool own = drawAll(candidate, got);
  if (callers != nullptr) swapGlibcState(forRand.buffer());
  drawAll(fillPerCall, expected);
  if (callers != nullptr) swapGlibcState(callers);
  return own && got == expected;
}

bool pathMatchesRand(fillPath path) { return rowOf(path).check(); }

fillPath recogniseFillPath() {
  for (const pathRow& row : kPaths) {
    if (row.check()) return row.path;
  }
  return fillPath::perCall;
}

fillPath chosenFillPath() {
  if (!gChosen) {
    gPath = recogniseFillPath();
    gChosen = true;
  }
  return gPath;
}

void fillRandomBy(fillPath path, std::int32_t* arr, std::int32_t n) {
  (void)rowOf(path).fill(arr, n);
}

}  // namespace spans

void fillRandom(std::int32_t* arr, std::int32_t n) {
  if (spans::gChosen) {
    spans::fillRandomBy(spans::gPath, arr, n);
  } else if (n >= spans::kChoiceValues) {
    spans::chooseInFill(arr, n);
  } else {
    (void)spans::fillPerCall(arr, n);
  }
}

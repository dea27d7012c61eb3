#include "input/fillRandom.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "input/glibc.h"
#include "input/microsoft.h"
#include "input/parkMiller.h"
#include "input/steps.h"
#include "input/temperatureRange.h"

namespace spans {

namespace {

bool fillPerCall(std::int32_t* arr, std::int32_t n) {
  for (std::int32_t i = 0; i < n; ++i) arr[i] = temperatureOf(std::rand());
  return true;
}

// One row per path, in the enumeration's order (rowOf takes them by it),
// which is the order the fill's check tries them in, calls last:
//   fill     its fill (the model's, or calls)
//   resume   how the first fill tells its generator from values and puts
//            it back through srand; nullptr where it cannot (glibc's,
//            told by drawTellingGlibc instead; calls)
//   steps    the model's steps, whose edges the fill's check's lengths cross
// A new model takes its files, a fillPath enumerator, a row here, a
// stand-in of its generator in tests/input/stand_in_generators.cpp (a test
// asks each model for one) and, with lane steps, a laneTable field
// (steps.h) and its entry in laneFile.h.
struct pathRow {
  fillPath path;
  const char* name;
  fillFunction fill;
  bool (*resume)(const int* values, int count, unsigned& seed);
  const stepList& (*steps)();
};

using variant = parkMillerVariant;
constexpr pathRow kPaths[] = {
    {fillPath::glibc, "Glibc", fillGlibc, nullptr, glibcSteps},
    {fillPath::microsoft, "Microsoft", fillMicrosoft, resumeMicrosoft, microsoftSteps},
    {fillPath::parkMillerDarwin, "ParkMillerDarwin", fillParkMiller<variant::darwin>,
     resumeParkMiller<variant::darwin>, parkMillerSteps<variant::darwin>},
    {fillPath::parkMillerFreeBsd, "ParkMillerFreeBsd", fillParkMiller<variant::freeBsd>,
     resumeParkMiller<variant::freeBsd>, parkMillerSteps<variant::freeBsd>},
    {fillPath::perCall, "PerCall", fillPerCall, nullptr, nullptr},
};
constexpr int kPathCount = static_cast<int>(sizeof kPaths / sizeof kPaths[0]);
constexpr bool inOrder() {
  for (int i = 0; i < kPathCount; ++i) {
    if (kPaths[i].path != static_cast<fillPath>(i)) return false;
  }
  return kPaths[kPathCount - 1].path == fillPath::perCall;
}
static_assert(inOrder(), "kPaths holds every path, in the enumeration's order, calls last");

const pathRow& rowOf(fillPath path) { return kPaths[static_cast<int>(path)]; }

// Seeds where the generators part: 0 (glibc takes it as 1, Darwin's first
// call as its stand-in), the multiples of 2^31 - 1 and their neighbours
// (Darwin's first call leaves 0 after them, FreeBSD's reduction wraps
// there) and the top of the unsigned range.
constexpr unsigned kEdgeSeeds[] = {0u,          1u,          2u,          2147483646u, 2147483647u,
                                   2147483648u, 4294967293u, 4294967294u, 4294967295u};
// After each edge seed a fill of two first, so that a model's own step
// right after the seeding shows, then short ones.
constexpr std::int32_t kEdgeLengths[] = {2, 1, 3, 40};
constexpr unsigned kLongSeed = 20261220u;

// For the long seed: 1, 2 and around the 31 words of glibc's state; for every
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

// Every fill of the fill's check by `fill`, each followed by one rand() call,
// all appended to `drawn`; false when a fill returned false.
bool drawAll(fillFunction fill, std::vector<std::int32_t>& drawn) {
  bool own = true;
  const auto draw = [&](std::int32_t n) {
    const std::size_t at = drawn.size();
    drawn.resize(at + static_cast<std::size_t>(n));
    own = fill(drawn.data() + at, n) && own;
    drawn.push_back(std::rand());  // a rand() call between fills continues the sequence
  };
  for (const unsigned seed : kEdgeSeeds) {
    std::srand(seed);
    for (const std::int32_t n : kEdgeLengths) draw(n);
  }
  std::srand(kLongSeed);
  for (const std::int32_t n : longLengths()) draw(n);
  return own;
}

// The process's choice, made once: by chosenFillPath, or by the first
// fill long enough to make it.
std::optional<fillPath> gChosen;

// The first fill's choice from its first values, taken from rand() as its
// own: a model that predicts them is checked, and the caller's generator
// put back after the fill's check; with none, rand() is never seeded.
void chooseInFill(std::int32_t* arr, std::int32_t n) {
  int values[kChoiceValues];
  const bool glibcRuns = drawTellingGlibc(values, kChoiceValues);
  for (int k = 0; k < kChoiceValues; ++k) arr[k] = temperatureOf(values[k]);
  fillPath chosen = fillPath::perCall;
  if (glibcRuns) {
    // rand() runs the setstate generator, so the fill's check runs on a private
    // copy of it and leaves the caller's alone.
    if (fillMatchesRand(fillGlibc)) chosen = fillPath::glibc;
  } else {
    for (const pathRow& row : kPaths) {
      unsigned seed = 0;
      if (row.resume == nullptr || !row.resume(values, kChoiceValues, seed)) continue;
      if (fillMatchesRand(row.fill)) chosen = row.path;
      std::srand(seed);
      break;
    }
  }
  gChosen = chosen;
  fillRandomBy(chosen, arr + kChoiceValues, n - kChoiceValues);
}

}  // namespace

const char* fillPathName(fillPath path) { return rowOf(path).name; }

fillFunction fillOf(fillPath path) { return rowOf(path).fill; }

bool fillMatchesRand(fillFunction candidate) {
  glibcBuffer forCandidate;
  glibcBuffer forRand;
  char* const callers = swapGlibcBuffer(forCandidate.buffer());
  std::vector<std::int32_t> got;
  std::vector<std::int32_t> expected;
  const bool own = drawAll(candidate, got);
  if (callers != nullptr) swapGlibcBuffer(forRand.buffer());
  drawAll(fillPerCall, expected);
  if (callers != nullptr) swapGlibcBuffer(callers);
  return own && got == expected;
}

bool pathMatchesRand(fillPath path) {
  return path == fillPath::perCall || fillMatchesRand(rowOf(path).fill);
}

fillPath recogniseFillPath() {
  for (const pathRow& row : kPaths) {
    if (pathMatchesRand(row.path)) return row.path;
  }
  return fillPath::perCall;
}

fillPath chosenFillPath() {
  if (!gChosen) gChosen = recogniseFillPath();
  return *gChosen;
}

void fillRandomBy(fillPath path, std::int32_t* arr, std::int32_t n) {
  (void)rowOf(path).fill(arr, n);
}

}  // namespace spans

void fillRandom(std::int32_t* arr, std::int32_t n) {
  if (spans::gChosen) {
    spans::fillRandomBy(*spans::gChosen, arr, n);
  } else if (n >= spans::kChoiceValues) {
    spans::chooseInFill(arr, n);
  } else {
    (void)spans::fillPerCall(arr, n);
  }
}

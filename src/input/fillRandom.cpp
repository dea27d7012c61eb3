#include "input/fillRandom.h"

#include <cstdlib>
#include <vector>

#include "input/muslRand.h"
#include "input/randModels.h"
#include "input/randState.h"
#include "input/randSteps.h"
#include "input/temperatureRange.h"

namespace spans {

namespace {

bool fillPerCall(std::int32_t* arr, std::int32_t n) {
  for (std::int32_t i = 0; i < n; ++i) {
    arr[i] = temperatureOf(std::rand());
  }
  return true;
}

bool muslMatchesRand();

// resume: the model's way of telling its generator from values and of
// putting it back (randModels.h); nullptr where the first fill cannot put
// it back through srand (glibc's, peeked instead; musl's, whose state srand
// cannot set; calls).
using resumeFunction = bool (*)(const int* values, int count, unsigned& seed);

struct pathEntry {
  fillPath path;
  const char* name;
  fillFunction fill;
  bool (*check)();  // whether rand() is this path's generator
  resumeFunction resume;
};

// The paths in the order the check tries them, calls last.
constexpr pathEntry kPaths[] = {
    {fillPath::glibc, "Glibc", fillGlibc, [] { return fillMatchesRand(fillGlibc); }, nullptr},
    {fillPath::microsoft, "Microsoft", fillMicrosoft,
     [] { return fillMatchesRand(fillMicrosoft); }, resumeMicrosoft},
    {fillPath::parkMillerDarwin, "ParkMillerDarwin", fillParkMillerDarwin,
     [] { return fillMatchesRand(fillParkMillerDarwin); }, resumeParkMillerDarwin},
    {fillPath::parkMillerFreeBsd, "ParkMillerFreeBsd", fillParkMillerFreeBsd,
     [] { return fillMatchesRand(fillParkMillerFreeBsd); }, resumeParkMillerFreeBsd},
    {fillPath::musl, "Musl", fillPerCall, muslMatchesRand, nullptr},
    {fillPath::perCall, "PerCall", fillPerCall, [] { return true; }, nullptr},
};

const pathEntry& entryOf(fillPath path) {
  for (const pathEntry& entry : kPaths) {
    if (entry.path == path) return entry;
  }
  return kPaths[sizeof kPaths / sizeof kPaths[0] - 1];
}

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

// For the long seed: a length of 1, lengths around the 31 values of glibc's
// state and around the ends of the glibc fill's warm-up and of its first
// vector step, each one short, exact and one over; around the first round
// of the other models' steps of every width (the first value and 16, 32 or
// 64 more), and two long ones that end partway into a step.
std::vector<std::int32_t> longLengths() {
  const randStep& step = widestRandStep();
  std::vector<std::int32_t> lengths = {1, 2, 17, 18, 33, 34, 65, 66, 1000, 9003};
  for (const int edge : {kRandLag, step.warmUp, step.warmUp + step.lanes}) {
    for (const int length : {edge - 1, edge, edge + 1}) {
      if (length > 0) lengths.push_back(length);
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
bool muslMatchesRand() {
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

}  // namespace

const char* fillPathName(fillPath path) { return entryOf(path).name; }

fillFunction fillOf(fillPath path) { return entryOf(path).fill; }

bool fillMatchesRand(fillFunction candidate) {
  randStateBuffer forCandidate;
  randStateBuffer forRand;
  char* const callers = swapRandState(forCandidate.state());
  std::vector<std::int32_t> got;
  std::vector<std::int32_t> expected;
  const bool own = drawAll(candidate, got);
  if (callers != nullptr) swapRandState(forRand.state());
  drawAll(fillPerCall, expected);
  if (callers != nullptr) swapRandState(callers);
  return own && got == expected;
}

bool pathMatchesRand(fillPath path) { return entryOf(path).check(); }

fillPath recogniseFillPath() {
  for (const pathEntry& entry : kPaths) {
    if (entry.check()) return entry.path;
  }
  return fillPath::perCall;
}

namespace {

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
  randHistory peeked{};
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
    for (const pathEntry& entry : kPaths) {
      unsigned seed = 0;
      if (entry.resume == nullptr || !entry.resume(values, kChoiceValues, seed)) continue;
      if (fillMatchesRand(entry.fill)) chosen = entry.path;
      std::srand(seed);
      break;
    }
  }
  gPath = chosen;
  gChosen = true;
  fillRandomBy(chosen, arr + kChoiceValues, n - kChoiceValues);
}

}  // namespace

fillPath chosenFillPath() {
  if (!gChosen) {
    gPath = recogniseFillPath();
    gChosen = true;
  }
  return gPath;
}

void fillRandomBy(fillPath path, std::int32_t* arr, std::int32_t n) {
  (void)entryOf(path).fill(arr, n);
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

#pragma once

#include <cstdint>

// arr[i] = temperatureOf(rand()) (rand() % 120 + 1, temperatureRange.h) for
// i = 0 .. n-1, in index order, and afterwards rand() continues exactly as
// after those n calls: a generator seeded alike reproduces the array, and
// split fills continue one sequence. Values lie in kLowestTemperature ..
// kHighestTemperature. Nothing is done for n <= 0. Precondition: arr holds n
// elements. Takes the path this process's check (recogniseFillPath) chose.
// A model's path works on the generator's state without the C library's
// lock: another thread that calls rand(), srand() or setstate() during a
// fill is a data race. Cost: linear; by a model, a fraction of one rand()
// call per element (docs/performance.md), per call one call per element.
void fillRandom(std::int32_t* arr, std::int32_t n);

namespace spans {

// The ways of producing fillRandom's values: one per C library generator
// the fill can run itself (randModels.h), and calls.
enum class fillPath {
  glibc,              // the additive feedback generator, its state through setstate
  microsoft,          // the Microsoft runtime's linear congruential generator
  parkMillerDarwin,   // Park and Miller's, the value the state (macOS, older FreeBSD)
  parkMillerFreeBsd,  // Park and Miller's, the value the state less one (FreeBSD 11-12)
  perCall,            // one rand() call per element
};

// "Glibc", "Microsoft", "ParkMillerDarwin", "ParkMillerFreeBsd", "PerCall".
const char* fillPathName(fillPath path);

// A fill that returns true when it made the values by its own model, false
// where it fell back to calls.
using fillFunction = bool (*)(std::int32_t* arr, std::int32_t n);

// The fill of a path: a model's (randModels.h), or calls (always true).
fillFunction fillOf(fillPath path);

// fillRandom by the given path. A model's path falls back to calls for a
// fill where rand() turns out not to be its generator (randModels.h says
// what that leaves); run it where the check chose it.
void fillRandomBy(fillPath path, std::int32_t* arr, std::int32_t n);

// The first model whose fill matches rand() (fillMatchesRand), glibc's
// first, then the Microsoft runtime's and Park and Miller's two forms;
// perCall where none does. Decided by rand() itself, never by the
// platform's name. Leaves rand() as fillMatchesRand says. Cost: a few
// fillMatchesRand runs.
fillPath recogniseFillPath();

// The path fillRandom takes in this process: recogniseFillPath() on first
// use.
fillPath chosenFillPath();

// True when `candidate` writes what temperatureOf(rand()) would and leaves
// rand() where those calls would, returning true from every fill, over
// fills of several lengths split at awkward places after srand with the
// seeds where generators differ (0, multiples of 2^31 - 1 and their
// neighbours, the ends of the unsigned range), checked against the real
// rand(). A candidate returns true from a fill it made by its own model.
// Where setstate holds rand()'s state (glibc), it runs on a private copy of
// the generator: the caller's rand() continues as if nothing had happened.
// Elsewhere the check seeds rand() itself and leaves it seeded so: run it
// before seeding the input. Cost: a few tens of thousands of rand calls.
bool fillMatchesRand(fillFunction candidate);

}  // namespace spans

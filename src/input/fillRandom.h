#pragma once

#include <cstdint>

// arr[i] = temperatureOf(rand()) (rand() % 120 + 1, temperatureRange.h) for
// i = 0 .. n-1, in index order, and afterwards rand() continues exactly as
// after those n calls: a generator seeded alike reproduces the array, and
// split fills continue one sequence. Values lie in kLowestTemperature ..
// kHighestTemperature. Nothing is done for n <= 0. Precondition: arr holds n
// elements. Uses fillPath::fromState where this process's self-test
// (fillMatchesRand) passed, fillPath::perCall otherwise. fromState works on
// the generator's state without the C library's lock: another thread that
// calls rand(), srand() or setstate() during a fill is a data race.
// Cost: linear; from the state, a fraction of one locked rand() call per
// element (docs/performance.md), per call one locked call per element.
void fillRandom(std::int32_t* arr, std::int32_t n);

// The two ways of producing fillRandom's values.
enum class fillPath {
  fromState,  // runs the generator's sequence itself (randState.h), in vector steps
  perCall,    // one rand() call per element
};

// fillRandom by the given path. fromState falls back to perCall for a call
// where the generator's state is not of the known form.
void fillRandomBy(fillPath path, std::int32_t* arr, std::int32_t n);

// The path fillRandom takes in this process, decided on first use.
fillPath chosenFillPath();

// True when `candidate` writes what temperatureOf(rand()) would and leaves rand()
// where those calls would, over fills of several lengths split at awkward
// places, checked against the real rand(). Where setstate holds rand()'s
// state (glibc), it runs on a private copy of the generator: the caller's
// rand() continues as if nothing had happened. Where setstate exists but
// rand() keeps a state of its own (macOS, the BSDs, musl), the test seeds
// rand() itself and leaves it seeded so: run it before seeding the input.
// False, with the candidate never run, where no private copy can be made
// (no setstate: the Microsoft C runtime), so fillRandom calls rand() there.
// Cost: a few thousand rand calls.
using fillFunction = void (*)(std::int32_t* arr, std::int32_t n);
bool fillMatchesRand(fillFunction candidate);

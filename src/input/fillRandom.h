#pragma once

#include <cstdint>

// arr[i] = temperatureOf(rand()) (rand() % 120 + 1, temperatureRange.h) for
// i = 0 .. n-1, in index order, and afterwards rand() continues exactly as
// after those n calls: a generator seeded alike reproduces the array, and
// split fills continue one sequence. Values lie in kLowestTemperature ..
// kHighestTemperature. Nothing is done for n <= 0. Precondition: arr holds n
// elements. Exact from the first call after srand on any generator: the
// first fill long enough to choose (kChoiceValues) takes its first values
// from rand(), tells from them which model's generator it is, if any, and
// around the check that confirms it puts the generator back where those
// calls left it (through srand for a model whose state it can set, on a
// private copy of glibc's state); where no such model predicts them (an
// unknown generator, or musl's, whose state srand cannot set and whose
// path is calls anyway), it never calls srand and fills by calls. Later fills take the chosen path.
// A model's path works on the generator's state without the C library's
// lock: another thread that calls rand(), srand() or setstate() during a
// fill is a data race. Cost: linear; by a model, a fraction of one rand()
// call per element (docs/performance.md), per call one call per element.
void fillRandom(std::int32_t* arr, std::int32_t n);

namespace spans {

// The ways of producing fillRandom's values: one per C library generator
// the fill can run itself (glibc.h, microsoft.h, parkMiller.h), musl's, and
// calls.
enum class fillPath {
  glibc,              // the additive feedback generator, its state through setstate
  microsoft,          // the Microsoft runtime's linear congruential generator
  parkMillerDarwin,   // Park and Miller's, the value the state (macOS, older FreeBSD)
  parkMillerFreeBsd,  // Park and Miller's, the value the state less one (FreeBSD 11-12)
  musl,               // musl's 64-bit linear congruential generator, filled by calls (musl.h)
  perCall,            // one rand() call per element
};

// "Glibc", "Microsoft", "ParkMillerDarwin", "ParkMillerFreeBsd", "Musl",
// "PerCall".
const char* fillPathName(fillPath path);

// A fill that returns true when it made the values by its own model, false
// where it fell back to calls.
using fillFunction = bool (*)(std::int32_t* arr, std::int32_t n);

// The fill of a path: a model's (its header says what it does), or calls
// (always true; musl's path too, as its state cannot be handed back:
// musl.h).
fillFunction fillOf(fillPath path);

// fillRandom by the given path. A model's path falls back to calls for a
// fill where rand() turns out not to be its generator (its header says
// what that leaves); run it where the check chose it.
void fillRandomBy(fillPath path, std::int32_t* arr, std::int32_t n);

// Whether rand() is the generator of `path`: for a model with a fill of its
// own, fillMatchesRand of that fill; for musl's, its values after the same
// seeds against its model; always true for perCall. Seeds rand() itself
// where setstate does not hold its state (fillMatchesRand says more).
bool pathMatchesRand(fillPath path);

// The first path whose check (pathMatchesRand) matches rand(), glibc's
// first, then the Microsoft runtime's, Park and Miller's two forms and
// musl's; perCall where none
// does. Decided by rand() itself, never by the platform's name. Seeds
// rand() itself where setstate does not hold its state, and leaves it so.
// Cost: a few fillMatchesRand runs.
fillPath recogniseFillPath();

// The path fillRandom takes in this process. The first fill of at least
// kChoiceValues elements chooses it without disturbing the caller's
// sequence (fillRandom above). Where no fill has chosen yet, this chooses
// now by recogniseFillPath, which seeds rand() itself where setstate does
// not hold its state: a caller that wants the check's cost out of its
// first fill calls it before seeding, as the program does, and otherwise
// need not call it at all.
fillPath chosenFillPath();

// The values the first fill draws from the caller's sequence to tell the
// generators apart before choosing; a fill shorter than this before the
// choice takes one rand() call per element, exact for any generator.
inline constexpr std::int32_t kChoiceValues = 16;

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

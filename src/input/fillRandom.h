#pragma once

#include <cstdint>

// arr[i] = temperatureOf(rand()) (rand() % 120 + 1, temperatureRange.h) for
// i = 0 .. n-1, in order, and afterwards rand() continues exactly as after
// those n calls, so split fills continue one sequence; nothing is done for
// n <= 0. Precondition: arr holds n elements. Exact from the first call
// after srand on every C library's generator and on unknown ones: the first
// fill of at least kChoiceValues elements takes its first values from
// rand(), tells from them which model's generator it is, checks that model
// and puts the generator back where those calls left it (by srand, or,
// for glibc, by checking on a buffer of its own); where no model predicts
// them, it never
// calls srand and fills by calls. musl's generator is one such: its srand
// stores only 2^32 of the 2^64 words the generator can hold, so no fill
// can hand it back without the n calls.
// Later fills take the chosen path. Only a generator whose values follow a
// model's but whose srand does not (no C library's) is put elsewhere. A
// model's path works on the generator without the C library's lock: rand(),
// srand() or setstate() in another thread during a fill is a data race.
// Cost: linear, by a model a fraction of a rand() call per element, by calls
// one each (docs/performance.md); a first fill a model predicts also runs
// its check (fillMatchesRand) once.
void fillRandom(std::int32_t* arr, std::int32_t n);

namespace spans {

// The ways of producing fillRandom's temperatures: one per C library generator
// it models (each model's header says how), then calls, always last.
enum class fillPath {
  glibc,              // the additive feedback generator, its buffer through setstate
  microsoft,          // the Microsoft runtime's linear congruential generator
  parkMillerDarwin,   // Park and Miller's, the value x itself (macOS, older FreeBSD)
  parkMillerFreeBsd,  // Park and Miller's, the value x less one (FreeBSD 11-12)
  perCall,            // one rand() call per element
};

// "Glibc", "Microsoft", "ParkMillerDarwin", "ParkMillerFreeBsd", "PerCall".
const char* fillPathName(fillPath path);

// A fill, false where it fell back to calls (still rand()'s temperatures).
using fillFunction = bool (*)(std::int32_t* arr, std::int32_t n);

// The fill of a path: a model's, or calls (always true).
fillFunction fillOf(fillPath path);

// fillRandom by the given path; run a model's where the fill's check chose it.
void fillRandomBy(fillPath path, std::int32_t* arr, std::int32_t n);

// Whether rand() is the generator of `path`: fillMatchesRand of its fill,
// always true for perCall. Seeds rand() as fillMatchesRand says.
bool pathMatchesRand(fillPath path);

// The first path in the order above whose check (pathMatchesRand) matches
// rand(): decided by rand() itself, never by the platform's name. Seeds
// rand() as fillMatchesRand says. Cost: a few fillMatchesRand runs.
fillPath recogniseFillPath();

// The path fillRandom takes in this process: the first long enough fill's
// choice, or, where none has chosen yet, recogniseFillPath() now, which
// seeds rand() itself; a caller that wants the fill's check out of its first fill
// calls it before seeding, as the program does. No caller needs to.
fillPath chosenFillPath();

// The values the first fill takes from rand() to tell the generators
// apart; a fill shorter than this before the choice is made by calls.
inline constexpr std::int32_t kChoiceValues = 16;

// True when `candidate` writes what temperatureOf(rand()) would and leaves
// rand() where those calls would, returning true from every fill, over
// fills of several lengths split at awkward places (every model's step
// edges) after srand with the seeds where generators differ (0, multiples
// of 2^31 - 1 and their neighbours, the ends of the unsigned range). Where
// setstate switches rand()'s buffer (glibc), it runs on a private copy of the
// generator, and the caller's continues as if nothing had happened;
// elsewhere it leaves rand() seeded by itself. Cost: a few tens of
// thousands of rand calls.
bool fillMatchesRand(fillFunction candidate);

}  // namespace spans

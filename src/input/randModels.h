#pragma once

#include <cstdint>

#include "input/randSequence.h"

namespace spans {

// The C library generators the fill can run itself, each writing
// temperatureOf(rand()) for n calls to arr[0..n) and leaving rand() where
// those calls would: the state is read from what rand() returns (for
// glibc, through setstate), the sequence run in vector steps, and the state
// after it handed back (through srand, or setstate). Each returns true when
// it did so, and nothing is done for n <= 0. Where rand() turns out not to
// be the model's generator it returns false, and what it wrote is still
// rand()'s own values (the rest of them by calls); the Microsoft model may
// then have taken up to 8 values more than n from rand(). Precondition:
// arr holds n elements. Cost: linear, a fraction of a rand() call per
// element; the Microsoft model also searches 2^16 states per fill.

// glibc's additive feedback generator (randSequence.h, randState.h).
bool fillGlibc(std::int32_t* arr, std::int32_t n);

// The Microsoft C runtime's (microsoftRand.h); its first values give the
// state, taking as many as make it unique (three, nearly always).
bool fillMicrosoft(std::int32_t* arr, std::int32_t n);

// Park and Miller's, Darwin's and FreeBSD 11-12's forms (parkMillerRand.h);
// the first value gives the state.
bool fillParkMillerDarwin(std::int32_t* arr, std::int32_t n);
bool fillParkMillerFreeBsd(std::int32_t* arr, std::int32_t n);

// Telling a model's generator from the values rand() gave, without
// seeding it: what the first fill (fillRandom.h) chooses by, so that it
// can put the caller's generator back around the check. Each takes the
// values of `count` consecutive calls and returns true when they follow
// the model's generator, with `seed` the srand argument after which
// rand() continues as after those calls. A generator a detail away may
// agree on such values; the check (fillMatchesRand) tells it apart, and
// the seed still continues any generator whose srand sets what its calls
// read. Precondition: count >= 1 (more to tell: the Microsoft model needs
// three, and a handful more make a chance agreement negligible). Cost:
// count steps; the Microsoft model also searches 2^16 states.
bool resumeMicrosoft(const int* values, int count, unsigned& seed);
bool resumeParkMillerDarwin(const int* values, int count, unsigned& seed);
bool resumeParkMillerFreeBsd(const int* values, int count, unsigned& seed);

// glibc's generator is read, not told from values: peekGlibcState copies
// the last 31 values of the setstate generator into `history` and leaves
// rand() as it was (false where that generator is not there), and
// glibcPredicts says whether calls after that copy returned
// values[0 .. count). Cost: one setstate each way; count steps.
bool peekGlibcState(randHistory& history);
bool glibcPredicts(const randHistory& history, const int* values, int count);

}  // namespace spans

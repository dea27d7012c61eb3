#pragma once

#include <cstdint>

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

}  // namespace spans

#pragma once

#include <cstdint>

// A test program that links stand_in_rand.cpp has rand() and srand() of its
// own, which run whichever generator the test puts behind them: the C
// libraries' generators as those libraries write them, and generators one
// detail away from one of them, on any platform whose linker lets a program
// define the two. Not thread-safe: one generator for the whole program.

struct standIn {
  const char* name;
  void (*seed)(std::uint64_t& stored, unsigned seed);  // what srand(seed) does
  int (*next)(std::uint64_t& stored);                  // what rand() does
};

// rand() and srand() run `generator` from now on, from its stored word as
// srand(1) sets it. Precondition: generator outlives its use.
void useStandIn(const standIn& generator);

#pragma once

#include "input/fillRandom.h"
#include "stand_in_rand.h"

// The generators the stand-in tests and the fill's benchmark put behind
// rand(), written as the C libraries write them and independently of the
// fill's own models, each with the path the fill's check must choose for
// it: a model's own generator that model's; musl's, which has no model
// (fillRandom.h says why), and one a detail away from a C library's
// generator perCall.
struct standInCase {
  const char* name;
  standIn generator;
  spans::fillPath expected;
  bool library;  // a C library's own generator, not one a detail away
};

// The C libraries' generators, then the near ones and one of no C
// library's. On glibc the first is glibc's own, through random() and
// srandom().
const standInCase* standInCases();
int standInCaseCount();

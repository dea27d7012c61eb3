#include "input/randState.h"

// No setstate in this C library: rand()'s state cannot be reached, so the
// self-test refuses the vector fill and every fill calls rand() itself.

char* swapRandState(char* state) {
  (void)state;
  return nullptr;
}

bool borrowRandState(randLoan& loan, randHistory& history) {
  (void)loan;
  (void)history;
  return false;
}

void returnRandState(const randLoan& loan, const randHistory& history, std::int64_t steps) {
  // Not reached: no loan is ever made here.
  (void)loan;
  (void)history;
  (void)steps;
}

#include "input/randState.h"

namespace spans {

// No setstate in this C library: glibc's state cannot be reached this way,
// so the fill's check refuses the glibc model here, and looks for another
// (the Microsoft runtime's, on Windows).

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

}  // namespace spans

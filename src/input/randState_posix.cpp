#include <cstdlib>

#include "input/randState.h"

namespace spans {

namespace {

constexpr int kTypes = 5;  // the position word is kTypes * rear + type

// Where rand() points while a fill works on the real state. Its words
// never matter; its position word is reset before each use, since setstate
// writes the parked position there when switching back.
randStateBuffer parking;

// The state word holding r[k-31 + j], j = 0 .. 30, for a given rear.
int wordOf(int rear, int j) { return 1 + (rear + kRandShortLag + j) % kRandLag; }

}  // namespace

char* swapRandState(char* state) { return setstate(state); }

bool borrowRandState(randLoan& loan, randHistory& history) {
  parking = randStateBuffer{};
  char* const previous = setstate(parking.state());
  if (previous == nullptr) {
    return false;
  }
  loan.words = reinterpret_cast<std::int32_t*>(previous);
  const std::int32_t position = loan.words[0];
  if (position < 0 || position % kTypes != kRandType || position / kTypes >= kRandLag) {
    setstate(previous);
    return false;
  }
  loan.rear = position / kTypes;
  for (int j = 0; j < kRandLag; ++j) {
    history.r[j] = static_cast<std::uint32_t>(loan.words[wordOf(loan.rear, j)]);
  }
  return true;
}

void returnRandState(const randLoan& loan, const randHistory& history, std::int64_t steps) {
  const int rear = static_cast<int>((loan.rear + steps % kRandLag) % kRandLag);
  for (int j = 0; j < kRandLag; ++j) {
    loan.words[wordOf(rear, j)] = static_cast<std::int32_t>(history.r[j]);
  }
  loan.words[0] = kTypes * rear + kRandType;
  setstate(reinterpret_cast<char*>(loan.words));
}

}  // namespace spans

#include "driver/randState.h"

#include <cstdlib>

namespace {

constexpr int kSeparation = 3;  // r[k-3] is read with r[k-31]
constexpr int kType = 3;        // glibc's name for the 31-word generator
constexpr int kTypes = 5;       // the position word is kTypes * rear + type

// A valid state buffer of our own, for rand() to point at while a fill
// works on the real one: type 3, rear 0. Its values never matter.
std::int32_t parking[1 + kRandLag] = {kType, 1};

// The state word holding r[k-31 + j], j = 0 .. 30, for a given rear.
int wordOf(int rear, int j) { return 1 + (rear + kSeparation + j) % kRandLag; }

}  // namespace

bool borrowRandState(randLoan& loan, randHistory& history) {
  parking[0] = kType;
  char* const previous = setstate(reinterpret_cast<char*>(parking));
  if (previous == nullptr) {
    return false;
  }
  loan.words = reinterpret_cast<std::int32_t*>(previous);
  const std::int32_t position = loan.words[0];
  if (position < 0 || position % kTypes != kType || position / kTypes >= kRandLag) {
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
  loan.words[0] = kTypes * rear + kType;
  setstate(reinterpret_cast<char*>(loan.words));
}

#include <cstdlib>

#include "input/glibc.h"

namespace spans {

namespace {

constexpr int kTypes = 5;  // the position is kTypes * rear + type

// Where rand() points while a fill works on the real buffer. Its ring
// never matters; its position is reset before each use, since setstate
// writes the parked position there when switching back.
glibcBuffer parking;

// The slot holding r[k-31 + j], j = 0 .. 30, for a given rear.
int slotOf(int rear, int j) { return 1 + (rear + kGlibcShortLag + j) % kGlibcLag; }

}  // namespace

char* swapGlibcBuffer(char* buffer) { return setstate(buffer); }

bool borrowGlibcBuffer(glibcLoan& loan, generatorState& state) {
  parking = glibcBuffer{};
  char* const previous = setstate(parking.buffer());
  if (previous == nullptr) return false;
  loan.slots = reinterpret_cast<std::int32_t*>(previous);
  const std::int32_t position = loan.slots[0];
  if (position < 0 || position % kTypes != kGlibcType || position / kTypes >= kGlibcLag) {
    setstate(previous);
    return false;
  }
  loan.rear = position / kTypes;
  for (int j = 0; j < kGlibcLag; ++j) {
    state.words[j] = static_cast<std::uint32_t>(loan.slots[slotOf(loan.rear, j)]);
  }
  return true;
}

void returnGlibcBuffer(const glibcLoan& loan, const generatorState& state, std::int64_t calls) {
  const int rear = static_cast<int>((loan.rear + calls % kGlibcLag) % kGlibcLag);
  for (int j = 0; j < kGlibcLag; ++j) {
    loan.slots[slotOf(rear, j)] = static_cast<std::int32_t>(state.words[j]);
  }
  loan.slots[0] = kTypes * rear + kGlibcType;
  setstate(reinterpret_cast<char*>(loan.slots));
}

}  // namespace spans

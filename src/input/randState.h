#pragma once

#include <cstdint>

#include "input/randSequence.h"

namespace spans {

// Direct access to the state of the C library's rand(), so that a fill can
// run the sequence itself instead of paying for a locked call per number.
// It relies on glibc's layout: POSIX setstate switches rand() to a caller's
// state buffer and returns the previous one, whose first word records the
// position as 5 * rear + type, followed by the 31 state words of the type-3
// generator that srand sets up. Anything else is refused, never guessed.
// randState_posix.cpp has the POSIX calls; where the C library has no
// setstate (Windows), randState_other.cpp refuses every loan, and the fill's
// check looks for another generator (fillRandom.h).

// glibc's name for the 31-word generator; a position word is 5 * rear + type.
inline constexpr std::int32_t kRandType = 3;

// A state buffer of our own that setstate accepts: the position word says
// type 3 at rear 0, and the 31 words are whatever srand puts there. rand()
// can be pointed at one to run on a private copy, or to park while a fill
// works on the real state.
struct randStateBuffer {
  std::int32_t words[1 + kRandLag] = {kRandType};  // rear 0
  char* state() { return reinterpret_cast<char*>(words); }
};

// Points rand() at `state` (setstate) and returns the buffer it used
// before; nullptr, with rand() left alone, where setstate refuses or the
// C library has none. Precondition: `state` is a buffer setstate accepts
// (a randStateBuffer or one it returned). Cost: one setstate.
char* swapRandState(char* state);

// The generator's state while a fill runs the sequence itself.
struct randLoan {
  std::int32_t* words;  // the generator's own buffer: position word, then 31 state words
  int rear;             // index of r[k-3] among the state words
};

// Switches rand() away from its state buffer and reads its last 31 values
// into `history`. False, with rand() left exactly as it was, where the
// generator is not the 31-word additive one (another C library, or another
// size given to initstate). Cost: one setstate.
bool borrowRandState(randLoan& loan, randHistory& history);

// Writes `history` back as the state after `steps` more steps than when it
// was borrowed and hands the buffer back to rand(), which then continues
// from there. Precondition: loan comes from a successful borrowRandState
// and nothing else has touched rand() since. Cost: one setstate.
void returnRandState(const randLoan& loan, const randHistory& history, std::int64_t steps);

}  // namespace spans

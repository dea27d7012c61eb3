#pragma once

namespace spans {

// Every status the program ends with, in one place: exitStatus
// (driver/exitStatus.cpp) gives a run's ends theirs, and the stack module,
// which ends the process itself, takes its own exits' from here too. The
// README's table of exit statuses lists them, and a unit test holds that
// table to what the program does.
inline constexpr int kStatusNormalRun = 0;       // three lines, both passes agree
inline constexpr int kStatusCannotRun = 1;       // memory refused or not had, report lost
inline constexpr int kStatusStackOverflow = 2;   // a push onto a full stack
inline constexpr int kStatusStackUnderflow = 3;  // a pop from an empty stack
inline constexpr int kStatusPassesDisagree = 4;  // three lines, then different checksums

}  // namespace spans

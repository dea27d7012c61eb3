#pragma once

#include <cstdint>
// timespec is the C library's record, ::timespec from <time.h>: <ctime>
// need declare only std::timespec, which MinGW's C++ library lacks.
#include <time.h>

namespace spans {

// Wall-clock time: timespec_get with TIME_UTC where the C library has it
// (wallClock_timespec.cpp), the same calendar clock through
// std::chrono::system_clock where it has not (wallClock_chrono.cpp: the
// Microsoft runtime MinGW links). A clock change during a phase is not
// compensated: the run reports what the clock says, even a negative
// duration. The call's status is not examined; the value starts zeroed.
// Cost: one clock reading.
timespec wallClockNow();

// `nanoseconds` since the epoch as whole seconds and the rest, rounded
// towards the past: 0 <= tv_nsec < 1000000000 before the epoch too, so -1
// gives {-1, 999999999}, not {0, -1}. Preconditions: time_t holds every
// whole second an int64_t of nanoseconds reaches (a 64-bit time_t).
// Constant time.
timespec fromNanoseconds(std::int64_t nanoseconds);

}  // namespace spans

// The time from start to end, with at most one borrow of a second into
// the nanoseconds: for normalised arguments the result has 0 <= tv_nsec < 1000000000, and a
// negative tv_sec when end lies before start. Constant time.
timespec deltaT(timespec start, timespec end);

// t in seconds: tv_sec + tv_nsec / 1e9. Constant time.
double toDouble(timespec t);

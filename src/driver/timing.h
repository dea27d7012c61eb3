#pragma once

#include <ctime>

// Wall-clock time (timespec_get with TIME_UTC). A clock step during a phase
// is not compensated: the run reports what the clock says, even a negative
// duration. The call's status is not examined; the value starts zeroed.
std::timespec wallClockNow();

// The time from start to end, with at most one nanosecond borrow: for
// normalised arguments the result has 0 <= tv_nsec < 1000000000, and a
// negative tv_sec when end lies before start. Constant time.
std::timespec deltaT(std::timespec start, std::timespec end);

// t in seconds: tv_sec + tv_nsec / 1e9. Constant time.
double toDouble(std::timespec t);

#pragma once

#include <cstdint>

#include "input/stateSteps.h"

namespace spans {

// Park and Miller's minimal standard generator, x <- 16807 x (mod 2^31 - 1),
// as two C libraries' rand() run it. In both, srand(x) sets the state to x.
//   Darwin (macOS) and FreeBSD before 11: the state is x itself, and each
//   call returns the new x; a state of 0, which only srand can set, is
//   taken as 123459876 first.
//   FreeBSD 11 and 12: the state is x - 1, and each call takes
//   x = state mod (2^31 - 2) + 1, steps it, and stores and returns x - 1.
// Here both are run on x, from 1 to 2^31 - 2, which the step keeps in that
// range; a call returns x - kParkMillerShift of its form.

inline constexpr std::uint32_t kParkMillerModulus = 2147483647u;   // 2^31 - 1, a prime
inline constexpr std::uint32_t kParkMillerMultiplier = 16807u;     // 7^5
inline constexpr std::uint32_t kParkMillerZeroState = 123459876u;  // Darwin's stand-in for 0

constexpr std::uint32_t parkMillerNext(std::uint32_t x) {
  return static_cast<std::uint32_t>(std::uint64_t{x} * kParkMillerMultiplier % kParkMillerModulus);
}

// The two forms: what a call's value lies below x by.
enum class parkMillerForm : int {
  darwin = 0,  // the value is x
  freeBsd = 1  // the value is x - 1
};

// The steps of this build for one form (stateSteps.h), on x as above;
// precondition: 1 <= state <= 2^31 - 2.
stateStepList parkMillerSteps(parkMillerForm form);

// The widest of parkMillerSteps(form).
void advanceParkMiller(parkMillerForm form, std::uint32_t& state, std::int32_t* out,
                       std::int64_t n);

}  // namespace spans

#pragma once

#include <cstdint>

// The Microsoft runtime's generator written out by hand, independently of
// its model (src/input/microsoft.h), for the tests that check the model
// against it (microsoft_states_test.cpp, one_word_steps_test.cpp).

// The state after one call from state `s`.
inline std::uint32_t microsoftByHand(std::uint32_t s) { return s * 214013u + 2531011u; }

// The value rand() returns for the state `s` a call leaves.
inline int microsoftValue(std::uint32_t s) { return static_cast<int>(s >> 16 & 32767u); }

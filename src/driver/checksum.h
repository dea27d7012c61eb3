#pragma once

#include <cstdint>

// sum of (i + 1) * values[i] over i in [0, n), modulo 2^64, each value taken
// as its signed 64-bit self. Changing any one element changes the sum (the
// change is (i + 1) * delta, nonzero and below 2^63 in magnitude), and so
// does swapping two unequal elements i < j (the change is (j - i) times
// their difference). Nothing for n <= 0: the sum is 0.
// Cost: one vectorisable read of the array, bound by memory bandwidth.
std::uint64_t checksum(const std::int32_t* values, std::int32_t n);

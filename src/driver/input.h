#pragma once

#include <cstdint>
#include <cstdio>

// Seeds rand with the calendar time in seconds, so every run gets fresh
// input and no run reads anything from outside.
void seedFromClock();

// arr[i] = rand() % 120 + 1 for i = 0 .. n-1, one rand call per element in
// index order: a generator seeded alike reproduces the array. Values lie in
// 1 .. 120. Nothing is done for n <= 0. Precondition: arr holds n elements.
// Cost: n calls of rand.
void fillRandom(std::int32_t* arr, std::int32_t n);

// Writes each of arr[0..n) as "%2d " and then one newline to out; for
// n <= 0 only the newline. Debugging aid: the run never prints its arrays.
void printArray(const std::int32_t* arr, std::int32_t n, std::FILE* out = stdout);

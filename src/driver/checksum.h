#pragma once

#include <cstdint>

#include "memory/prefault.h"

namespace spans {

// sum of (i + 1) * values[i] over i in [0, n), modulo 2^64, each value taken
// as its signed 64-bit self. Changing any one element changes the sum (the
// change is (i + 1) * delta, nonzero and below 2^63 in magnitude), and so
// does swapping two unequal elements i < j (the change is (j - i) times
// their difference). Changes to more elements can cancel out (+2 at index
// 0 and -1 at index 1 leave the sum as it was). Nothing for n <= 0: the
// sum is 0.
// The array is swept in chunks of kChecksumChunkElements by `workers`
// threads (forEachChunk, memory/parallelChunks.h; 0 or 1: the calling
// thread alone); a sum modulo 2^64 is the sum of its chunks' sums, so the
// result does not depend on the workers. Cost: one vectorisable read of the
// array, bound by memory bandwidth, plus a thread start per extra worker.
std::uint64_t checksum(const std::int32_t* values, std::int32_t n, unsigned workers);

// The prefault's chunk (memory/prefault.h), in elements: the sweeps share
// their work out among the prefault's workers as it does, for its reasons.
inline constexpr std::int32_t kChecksumChunkElements =
    static_cast<std::int32_t>(kPrefaultChunkBytes / sizeof(std::int32_t));

// A value no pass writes: span counts are never negative.
inline constexpr std::int32_t kUnwritten = -1;
static_assert(kUnwritten < 0, "a span count is never negative, so no pass writes kUnwritten");

// checksum(values, n, workers), with every element of values[0..n) set to
// kUnwritten in the same sweep. A pass that runs afterwards and leaves any
// element unwritten then leaves a kUnwritten there, which no correct result
// holds, instead of the previous pass's equal value. Nothing for n <= 0.
// Cost: one vectorisable read and write of the array, bound by memory
// bandwidth, shared as checksum's.
std::uint64_t checksumAndMarkUnwritten(std::int32_t* values, std::int32_t n, unsigned workers);

}  // namespace spans

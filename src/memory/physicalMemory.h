#pragma once

#include <cstdint>

// Bytes of physical memory the platform reports (sysconf), or 0 where it
// does not report any. Cost: two system calls.
std::uint64_t physicalMemoryBytes();

// True when `needed` bytes can be held in `physical` bytes of memory, or
// when `physical` is 0 (unknown: the allocation itself then decides).
bool fitsInPhysicalMemory(std::uint64_t needed, std::uint64_t physical);

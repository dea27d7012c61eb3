#pragma once

#include <cstdint>

// Bytes of memory installed in the machine (sysconf _SC_PHYS_PAGES times
// the page size, MemTotal on Linux), not what is free now: a run that needs
// more than this can never run here, whatever else it waits for. 0 where
// the platform reports nothing. Cost: two system calls.
std::uint64_t physicalMemoryBytes();

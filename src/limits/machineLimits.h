#pragma once

#include <vector>

#include "limits/memoryLimit.h"

// Every limit on the memory this process can have now, in the order they
// are checked: physical memory (physicalMemoryBytes, left out where
// unknown), then the platform's own (systemMemoryLimits: on Linux
// MemAvailable, then each enclosing cgroup; on Windows available physical
// memory, commit left and the job object's limits). Empty where nothing can
// be read: the allocation itself then decides. Cost: a handful of small
// reads or calls.
std::vector<memoryLimit> machineMemoryLimits();

#pragma once

#include <vector>

#include "limits/memoryLimit.h"

// Every limit on the memory this process can have now, in the order they
// are checked: physical memory (physicalMemoryBytes, left out where
// unknown), then memoryLimitsNow() (MemAvailable, then each enclosing
// cgroup). Empty where nothing can be read: the allocation itself then
// decides. Cost: a handful of small reads.
std::vector<memoryLimit> machineMemoryLimits();

#include "memory/systemLimits.h"

std::vector<memoryLimit> systemMemoryLimits() { return memoryLimitsNow(); }

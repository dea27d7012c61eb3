#include "limits/systemLimits.h"

#include "limits/memoryRoom.h"

std::vector<memoryLimit> systemMemoryLimits() { return memoryLimitsNow(); }

/*
 * Passes on memoryLimitsNow's list unchanged, so its order is the checking order.
 */
#include "limits/memoryRoom.h"
#include "limits/systemLimits.h"

std::vector<memoryLimit> systemMemoryLimits() { return memoryLimitsNow(); }

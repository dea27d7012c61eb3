/*
 * Keeps only the installed total; a failed query leaves 0, meaning unknown.
 */
#include "memory/physicalMemory.h"
#include "memory/windowsMemory.h"

std::uint64_t physicalMemoryBytes() { return readWindowsMemoryFigures().installed; }

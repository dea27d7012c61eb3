#include "limits/physicalMemory.h"
#include "limits/windowsMemory.h"

std::uint64_t physicalMemoryBytes() { return readWindowsMemoryFigures().installed; }

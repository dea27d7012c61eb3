#include "memory/systemLimits.h"
#include "memory/windowsMemory.h"

std::vector<memoryLimit> systemMemoryLimits() {
  return windowsMemoryLimits(readWindowsMemoryFigures());
}

#include "limits/systemLimits.h"
#include "limits/windowsMemory.h"

std::vector<memoryLimit> systemMemoryLimits() {
  return windowsMemoryLimits(readWindowsMemoryFigures());
}

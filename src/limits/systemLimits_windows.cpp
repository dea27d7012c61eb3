/*
 * Takes fresh figures on each call and turns them into limits.
 */
#include "limits/systemLimits.h"
#include "limits/windowsMemoryReader.h"

std::vector<memoryLimit> systemMemoryLimits() {
  return windowsMemoryLimits(readWindowsMemoryFigures());
}

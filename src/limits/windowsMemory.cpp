/*
 * Turns figures already read into a list of limits, with no system call; each source adds its
 * entries only if its own flag or marker is set, so the list may be empty.
 */
#include "limits/windowsMemory.h"

namespace spans {

namespace {

// Stops at 0 because unsigned subtraction would wrap: limit 100 with 130 used gives 0, not a huge
// room.
std::uint64_t roomBelow(std::uint64_t limit, std::uint64_t used) {
  return used >= limit ? 0 : limit - used;
}

}  // namespace

std::vector<memoryLimit> windowsMemoryLimits(const windowsMemoryFigures& figures) {
  std::vector<memoryLimit> limits;
  if (figures.installed != 0) {
    limits.push_back({figures.availablePhysical, "ullAvailPhys in GlobalMemoryStatusEx"});
    limits.push_back({figures.commitLeft, "ullAvailPageFile in GlobalMemoryStatusEx"});
  }
  if (figures.processLimited) {
    limits.push_back({roomBelow(figures.processLimit, figures.processUsed),
                      "the job object's process memory limit"});
  }
  if (figures.jobLimited) {
    limits.push_back(
        {roomBelow(figures.jobLimit, figures.jobUsed), "the job object's job memory limit"});
  }
  return limits;
}

}  // namespace spans

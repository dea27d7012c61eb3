#pragma once

#include <cstdint>
#include <vector>

#include "limits/memoryRoom.h"

namespace spans {

// What Windows says about the memory a process can have, as plain figures,
// so that the limits they make are worked out, and tested, everywhere:
// GlobalMemoryStatusEx, the limits of the innermost job the process is in
// (an outer job's go unseen) and its own commit. Sizes in bytes.
struct windowsMemoryFigures {
  std::uint64_t installed;          // ullTotalPhys; 0: GlobalMemoryStatusEx failed
  std::uint64_t availablePhysical;  // ullAvailPhys
  std::uint64_t commitLeft;         // ullAvailPageFile: commit charge the system can still take
  bool processLimited;              // JOB_OBJECT_LIMIT_PROCESS_MEMORY is set
  std::uint64_t processLimit;       // ProcessMemoryLimit: commit one process may hold
  std::uint64_t processUsed;        // this process's commit now (PrivateUsage)
  bool jobLimited;                  // JOB_OBJECT_LIMIT_JOB_MEMORY is set
  std::uint64_t jobLimit;           // JobMemoryLimit: commit the whole job may hold
  std::uint64_t jobUsed;            // PeakJobMemoryUsed: the job's peak commit, never below its
                                    // commit now, which this information does not hold
};

// The rooms the limits the figures set leave, in the order they are
// checked: the available physical memory and the commit left where
// GlobalMemoryStatusEx succeeded (a figure of 0 then is room 0), then, each
// where it is set, the job's process limit less the process's commit and
// the job limit less the job's peak, which can only refuse a run early (0
// at or above a limit). Pure; constant time.
inline std::vector<memoryRoom> windowsMemoryLimits(const windowsMemoryFigures& figures) {
  const auto roomBelow = [](std::uint64_t limit, std::uint64_t used) {
    return used >= limit ? 0 : limit - used;
  };
  std::vector<memoryRoom> limits;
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

#if defined(_WIN32)
// This process's figures now: installed, availablePhysical and commitLeft
// 0 where GlobalMemoryStatusEx fails, processUsed 0 where
// GetProcessMemoryInfo does, no job limit where the job query does. Cost:
// three system calls.
windowsMemoryFigures readWindowsMemoryFigures();
#endif

}  // namespace spans

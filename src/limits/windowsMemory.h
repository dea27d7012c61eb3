#pragma once

#include <cstdint>
#include <vector>

#include "limits/memoryLimit.h"

// What Windows says about the memory a process can have, as plain figures,
// and the limits they make. The figures are read by one thin call wrapper
// (readWindowsMemoryFigures in windowsMemoryReader.h, Windows only); the
// limits are worked out from them here, on every platform, so that tests
// can hand any figures in.

// GlobalMemoryStatusEx's figures, and the job object's limits where the
// process is in a job (QueryInformationJobObject,
// JobObjectExtendedLimitInformation) with its own commit
// (GetProcessMemoryInfo). Only the innermost job is read: a job nested in
// another with a lower limit goes unseen. Sizes in bytes.
struct windowsMemoryFigures {
  std::uint64_t installed;          // ullTotalPhys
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

// The limits the figures set on the memory the process may still take, in
// the order they are checked: the available physical memory, the commit
// left, then the job's process limit less the process's commit and the job
// limit less the job's peak commit (0 when either is at or above its limit),
// each only where it is set. The peak can only overstate what the job holds
// now, so that limit may refuse a run that would have fitted, never pass
// one that would not. A figure of 0 for the first two means
// GlobalMemoryStatusEx failed, and gives no limit. Sources: "ullAvailPhys
// in GlobalMemoryStatusEx", "ullAvailPageFile in GlobalMemoryStatusEx",
// "the job object's process memory limit", "the job object's job memory
// limit". Pure; constant time.
std::vector<memoryLimit> windowsMemoryLimits(const windowsMemoryFigures& figures);

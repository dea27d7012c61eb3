#pragma once

#include <cstdint>
#include <vector>

#include "limits/memoryLimit.h"

// What Windows says about the memory a process can have, as plain figures,
// and the limits they make. The figures are read by one thin call wrapper
// (readWindowsMemoryFigures, Windows only); the limits are worked out from
// them here, on every platform, so that tests can hand any figures in.

// GlobalMemoryStatusEx's figures, and the job object's limits where the
// process is in a job (QueryInformationJobObject,
// JobObjectExtendedLimitInformation) with its own commit
// (GetProcessMemoryInfo). Sizes in bytes.
struct windowsMemoryFigures {
  std::uint64_t installed;          // ullTotalPhys
  std::uint64_t availablePhysical;  // ullAvailPhys
  std::uint64_t commitLeft;         // ullAvailPageFile: commit charge the system can still take
  bool processLimited;              // JOB_OBJECT_LIMIT_PROCESS_MEMORY is set
  std::uint64_t processLimit;       // ProcessMemoryLimit: commit one process may hold
  std::uint64_t processUsed;        // this process's commit now (PrivateUsage)
  bool jobLimited;                  // JOB_OBJECT_LIMIT_JOB_MEMORY is set
  std::uint64_t jobLimit;           // JobMemoryLimit: commit the whole job may hold
  std::uint64_t jobUsed;            // PeakJobMemoryUsed: never below the job's commit now
};

// The limits the figures set on the memory the process may still take, in
// the order they are checked: the available physical memory, the commit
// left, then the job's process limit and job limit less what is used (0 when
// usage is at or above the limit), each only where it is set. A figure of 0
// for the first two means GlobalMemoryStatusEx failed, and gives no limit.
// Sources: "ullAvailPhys in GlobalMemoryStatusEx", "ullAvailPageFile in
// GlobalMemoryStatusEx", "the job object's process memory limit", "the job
// object's job memory limit". Pure; constant time.
std::vector<memoryLimit> windowsMemoryLimits(const windowsMemoryFigures& figures);

// The figures of this process now. All zero and no job limit where a call
// fails. Windows only. Cost: three system calls.
windowsMemoryFigures readWindowsMemoryFigures();

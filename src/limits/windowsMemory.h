#pragma once

#include <cstdint>
#include <vector>

#include "limits/memoryLimit.h"

// What Windows says about the memory a process can have, as plain figures,
// and the limits they make, worked out on every platform so that tests can
// hand any figures in.

namespace spans {

// GlobalMemoryStatusEx's figures, and the limits of the job the process is
// in (QueryInformationJobObject, JobObjectExtendedLimitInformation), with
// its own commit (GetProcessMemoryInfo). Only the innermost job is read: a
// job nested in another with a lower limit goes unseen. Sizes in bytes.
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

// The limits the figures set, in the order they are checked: the available
// physical memory and the commit left, where GlobalMemoryStatusEx succeeded
// (installed is not 0; a figure of 0 then is room 0), then the job's
// process limit less the process's commit and the job limit less the job's
// peak commit (0 when at or above the limit), each only where it is set.
// The peak can only overstate what the job holds now, so that limit may
// refuse a run that would have fitted, never pass one that would not.
// Sources: "ullAvailPhys in GlobalMemoryStatusEx", "ullAvailPageFile in
// GlobalMemoryStatusEx", "the job object's process memory limit", "the job
// object's job memory limit". Pure; constant time.
std::vector<memoryLimit> windowsMemoryLimits(const windowsMemoryFigures& figures);

#if defined(_WIN32)
// This process's figures now (machineLimits_windows.cpp): all zero where
// GlobalMemoryStatusEx fails, no job limit where the job query does. Cost:
// three system calls.
windowsMemoryFigures readWindowsMemoryFigures();
#endif

}  // namespace spans

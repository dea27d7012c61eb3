/*
 * Takes the Windows figures in one pass, then turns them into rooms through windowsMemoryLimits.
 * Each query fills its own part of a zeroed struct, so a failed one leaves zeros and false flags
 * behind and the others still count.
 */
#include <windows.h>
// psapi.h needs the types windows.h declares first.
#include <psapi.h>

#include <utility>

#include "limits/machineLimits.h"
#include "limits/windowsMemory.h"

namespace spans {

windowsMemoryFigures readWindowsMemoryFigures() {
  windowsMemoryFigures figures{};
  MEMORYSTATUSEX status{};
  // The call reads this size to learn the struct's version and fails if it is not set.
  status.dwLength = sizeof status;
  if (GlobalMemoryStatusEx(&status)) {
    figures.installed = status.ullTotalPhys;
    figures.availablePhysical = status.ullAvailPhys;
    figures.commitLeft = status.ullAvailPageFile;
  }
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof counters;
  // The function is declared for the shorter struct; the size passed tells it that the extended
  // one, which holds PrivateUsage, is there to fill.
  if (GetProcessMemoryInfo(GetCurrentProcess(),
                           reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                           sizeof counters)) {
    figures.processUsed = counters.PrivateUsage;
  }
  // A null handle stands for the job of the calling process; outside any
  // job the call fails, or gives no memory limit.
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION job{};
  if (QueryInformationJobObject(nullptr, JobObjectExtendedLimitInformation, &job, sizeof job,
                                nullptr)) {
    const DWORD flags = job.BasicLimitInformation.LimitFlags;
    // A limit field means something only when its flag is set, so the flag travels beside the
    // number.
    figures.processLimited = (flags & JOB_OBJECT_LIMIT_PROCESS_MEMORY) != 0;
    figures.processLimit = job.ProcessMemoryLimit;
    figures.jobLimited = (flags & JOB_OBJECT_LIMIT_JOB_MEMORY) != 0;
    figures.jobLimit = job.JobMemoryLimit;
    figures.jobUsed = job.PeakJobMemoryUsed;
  }
  return figures;
}

std::vector<memoryRoom> machineMemoryLimits() {
  const windowsMemoryFigures figures = readWindowsMemoryFigures();
  std::vector<memoryRoom> limits;
  // An `installed` of 0 marks a failed query, here as in windowsMemoryLimits.
  if (figures.installed != 0) limits.push_back({figures.installed, "physical memory"});
  for (memoryRoom& limit : windowsMemoryLimits(figures)) limits.push_back(std::move(limit));
  return limits;
}

}  // namespace spans

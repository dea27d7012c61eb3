#include <windows.h>
// psapi.h needs the types windows.h declares first.
#include <psapi.h>

#include "limits/windowsMemoryReader.h"

windowsMemoryFigures readWindowsMemoryFigures() {
  windowsMemoryFigures figures{};
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  if (GlobalMemoryStatusEx(&status)) {
    figures.installed = status.ullTotalPhys;
    figures.availablePhysical = status.ullAvailPhys;
    figures.commitLeft = status.ullAvailPageFile;
  }
  // A null handle names the job of the calling process; outside any job the
  // call fails, or gives no memory limit.
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION job{};
  if (QueryInformationJobObject(nullptr, JobObjectExtendedLimitInformation, &job, sizeof job,
                                nullptr)) {
    const DWORD flags = job.BasicLimitInformation.LimitFlags;
    if ((flags & JOB_OBJECT_LIMIT_PROCESS_MEMORY) != 0) {
      figures.processLimited = true;
      figures.processLimit = job.ProcessMemoryLimit;
      PROCESS_MEMORY_COUNTERS_EX counters{};
      counters.cb = sizeof counters;
      if (GetProcessMemoryInfo(GetCurrentProcess(),
                               reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                               sizeof counters)) {
        figures.processUsed = counters.PrivateUsage;
      }
    }
    if ((flags & JOB_OBJECT_LIMIT_JOB_MEMORY) != 0) {
      figures.jobLimited = true;
      figures.jobLimit = job.JobMemoryLimit;
      figures.jobUsed = job.PeakJobMemoryUsed;
    }
  }
  return figures;
}

#include <unistd.h>

#include <utility>

#include "limits/cgroupRoom.h"
#include "limits/cgroupViews.h"
#include "limits/kernelFile.h"
#include "limits/kernelText.h"
#include "limits/machineLimits.h"
#include "memory/pageBytes.h"

namespace spans {

std::optional<std::uint64_t> readMemAvailable(const std::string& meminfoPath) {
  const std::optional<std::string> text = readKernelFile(meminfoPath);
  return text ? meminfoBytes(*text, "MemAvailable") : std::nullopt;
}

std::vector<memoryLimit> memoryLimitsNow(const std::string& root) {
  std::vector<memoryLimit> limits;
  const std::string meminfo = root + "/proc/meminfo";
  if (const std::optional<std::uint64_t> available = readMemAvailable(meminfo)) {
    limits.push_back({*available, "MemAvailable in " + meminfo});
  }
  for (const cgroupView& view :
       memoryCgroupViews(root + "/proc/self/cgroup", root + "/proc/self/mountinfo")) {
    for (memoryLimit& room : cgroupRooms(root, view)) limits.push_back(std::move(room));
  }
  return limits;
}

std::vector<memoryLimit> machineMemoryLimits() {
  std::vector<memoryLimit> limits;
#if defined(_SC_PHYS_PAGES)
  const long pages = sysconf(_SC_PHYS_PAGES);
  if (pages > 0) {
    limits.push_back(
        {static_cast<std::uint64_t>(pages) * std::uint64_t{pageBytes()}, "physical memory"});
  }
#endif
  for (memoryLimit& limit : memoryLimitsNow()) limits.push_back(std::move(limit));
  return limits;
}

}  // namespace spans

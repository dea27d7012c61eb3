/*
 * Lists the memory limits that can be read below a root: MemAvailable first, then the room in each
 * memory cgroup directory, in the order given. A limit that cannot be read adds no entry and does
 * not stop the rest.
 */
#include "limits/memoryRoom.h"

#include <utility>

#include "limits/kernelFile.h"
#include "limits/kernelNumber.h"

std::optional<std::uint64_t> readMemAvailable(const std::string& meminfoPath) {
  const std::optional<std::string> text = readKernelFile(meminfoPath);
  return text ? meminfoBytes(*text, "MemAvailable") : std::nullopt;
}

std::vector<memoryLimit> memoryLimitsNow(const std::string& root) {
  std::vector<memoryLimit> limits;
  const std::string meminfo = root + "/proc/meminfo";
  if (const auto available = readMemAvailable(meminfo)) {
    limits.push_back({*available, "MemAvailable in " + meminfo});
  }
  for (const cgroupDirectory& d :
       memoryCgroupDirectories(root + "/proc/self/cgroup", root + "/proc/self/mountinfo")) {
    const std::string directory = root + d.path;
    // Version 2 has its own reader; any other version goes to the v1 one.
    std::optional<memoryLimit> room =
        d.version == 2 ? readCgroupV2Room(directory) : readCgroupV1Room(directory);
    if (room) {
      limits.push_back(std::move(*room));
    }
  }
  return limits;
}

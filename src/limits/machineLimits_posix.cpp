/*
 * Collects memory rooms into one flat list without choosing the smallest. A figure that cannot be
 * read adds no entry, since an entry of 0 would say that nothing may be taken.
 */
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

std::vector<memoryRoom> memoryLimitsNow(const std::string& systemDir) {
  std::vector<memoryRoom> limits;
  const std::string meminfo = systemDir + "/proc/meminfo";
  if (const std::optional<std::uint64_t> available = readMemAvailable(meminfo)) {
    limits.push_back({*available, "MemAvailable in " + meminfo});
  }
  for (const cgroupView& view :
       memoryCgroupViews(systemDir + "/proc/self/cgroup", systemDir + "/proc/self/mountinfo")) {
    // Each room is moved out of the temporary vector, which lives until the loop ends.
    for (memoryRoom& room : cgroupRooms(systemDir, view)) limits.push_back(std::move(room));
  }
  return limits;
}

std::vector<memoryRoom> machineMemoryLimits() {
  std::vector<memoryRoom> limits;
#if defined(_SC_PHYS_PAGES)
  const long pages = sysconf(_SC_PHYS_PAGES);
  // sysconf gives -1 where it has no answer, which the cast below would turn into a huge size.
  // Widening before the multiplication keeps the product from overflowing a 32-bit long.
  if (pages > 0) {
    limits.push_back(
        {static_cast<std::uint64_t>(pages) * std::uint64_t{pageBytes()}, "physical memory"});
  }
#endif
  for (memoryRoom& limit : memoryLimitsNow()) limits.push_back(std::move(limit));
  return limits;
}

}  // namespace spans

#include "limits/cgroupRoom.h"

#include <initializer_list>

#include "limits/kernelFile.h"
#include "limits/kernelNumber.h"

namespace {

// One limit a directory may set, and the words that name it.
struct limitSetting {
  std::optional<std::uint64_t> bytes;
  const char* words;
};

// The least of the limits set (the first among equals), as the room left
// after `usage`, which is read only where some limit is set.
template <typename Usage>
std::optional<memoryLimit> roomUnder(const std::string& directory,
                                     std::initializer_list<limitSetting> settings,
                                     Usage readUsage) {
  const limitSetting* least = nullptr;
  for (const limitSetting& setting : settings) {
    if (setting.bytes && *setting.bytes < kNoLimitBytes &&
        (least == nullptr || *setting.bytes < *least->bytes)) {
      least = &setting;
    }
  }
  if (least == nullptr) {
    return std::nullopt;
  }
  const std::optional<std::uint64_t> usage = readUsage();
  if (!usage) {
    return std::nullopt;
  }
  const std::uint64_t limit = *least->bytes;
  return memoryLimit{*usage >= limit ? 0 : limit - *usage, least->words + directory};
}

// The usage in `usagePath` less the inactive file cache that memory.stat's
// `inactiveKey` line gives, where it gives one.
std::optional<std::uint64_t> usageLessCache(const std::string& usagePath,
                                            const std::optional<std::string>& stat,
                                            const char* inactiveKey) {
  const std::optional<std::uint64_t> usage = readKernelNumber(usagePath);
  if (!usage) {
    return std::nullopt;
  }
  const std::optional<std::uint64_t> cache =
      stat ? memoryStatNumber(*stat, inactiveKey) : std::nullopt;
  if (!cache) {
    return usage;
  }
  return *cache >= *usage ? 0 : *usage - *cache;
}

}  // namespace

std::optional<memoryLimit> readCgroupV2Room(const std::string& directory) {
  return roomUnder(directory,
                   {{readKernelNumber(directory + "/memory.max"), "the cgroup memory limit of "},
                    {readKernelNumber(directory + "/memory.high"), "the cgroup memory.high of "}},
                   [&] {
                     return usageLessCache(directory + "/memory.current",
                                           readKernelFile(directory + "/memory.stat"),
                                           "inactive_file");
                   });
}

std::optional<memoryLimit> readCgroupV1Room(const std::string& directory) {
  const std::optional<std::string> stat = readKernelFile(directory + "/memory.stat");
  return roomUnder(
      directory,
      {{readKernelNumber(directory + "/memory.limit_in_bytes"), "the cgroup memory limit of "},
       {stat ? memoryStatNumber(*stat, "hierarchical_memory_limit") : std::nullopt,
        "the cgroup hierarchical_memory_limit of "}},
      [&] {
        return usageLessCache(directory + "/memory.usage_in_bytes", stat, "total_inactive_file");
      });
}

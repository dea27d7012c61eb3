/*
 * Computes how many bytes each memory cgroup directory still leaves the process. cgroupRooms walks
 * one view from the system directory down to the process's cgroup and calls cgroupRoom at each
 * level. A single descriptor and a single path string move down together, the first for reading
 * and the second for the names in the results.
 */
#include "limits/cgroupRoom.h"

#include <algorithm>
#include <utility>

#include "limits/kernelText.h"

namespace spans {

namespace {

std::optional<std::uint64_t> numberIn(const kernelDirectory& directory, const char* file) {
  const std::optional<std::string> text = directory.read(file);
  return text ? parseKernelNumber(*text) : std::nullopt;
}

}  // namespace

std::optional<memoryRoom> cgroupRoom(const kernelDirectory& directory, int version,
                                     const std::string& path) {
  const bool v2 = version == 2;
  const std::optional<std::string> stat = directory.read("memory.stat");
  const auto statNumber = [&stat](const char* key) {
    return stat ? memoryStatNumber(*stat, key) : std::nullopt;
  };
  // A missing file and the text "max" both become kNoLimitBytes, so the minimum falls to the other
  // limit: "max" with a memory.high of 1000 gives 1000.
  const std::uint64_t maxLimit =
      numberIn(directory, v2 ? "memory.max" : "memory.limit_in_bytes").value_or(kNoLimitBytes);
  const std::uint64_t highOrHierarchical =
      (v2 ? numberIn(directory, "memory.high") : statNumber("hierarchical_memory_limit"))
          .value_or(kNoLimitBytes);
  const std::uint64_t limit = std::min(maxLimit, highOrHierarchical);
  if (limit >= kNoLimitBytes) return std::nullopt;
  const std::optional<std::uint64_t> usage =
      numberIn(directory, v2 ? "memory.current" : "memory.usage_in_bytes");
  if (!usage) return std::nullopt;
  const std::uint64_t cache = statNumber(v2 ? "inactive_file" : "total_inactive_file").value_or(0);
  // The subtractions are unsigned, so both are guarded against wrapping. Usage 100 with cache 30
  // counts as 70 used, and a limit of 80 then leaves 10.
  const std::uint64_t used = cache >= *usage ? 0 : *usage - cache;
  const char* const words = maxLimit <= highOrHierarchical ? "the cgroup memory limit of "
                            : v2                           ? "the cgroup memory.high of "
                                 : "the cgroup hierarchical_memory_limit of ";
  return memoryRoom{used >= limit ? 0 : limit - used, words + path};
}

std::vector<memoryRoom> cgroupRooms(const std::string& systemDir, const cgroupView& view) {
  kernelDirectory directory(systemDir);
  std::string path = systemDir;
  for (const std::string& component : view.mountPoint) {
    directory.enter(component);
    path += '/' + component;
  }
  // Keeps path non-empty for path.back() below, even where systemDir is "" and there is no mount
  // point.
  if (view.mountPoint.empty()) path += '/';
  std::vector<memoryRoom> rooms;  // outermost first
  for (std::size_t depth = 0; directory.open(); ++depth) {
    if (std::optional<memoryRoom> room = cgroupRoom(directory, view.version, path)) {
      rooms.push_back(std::move(*room));
    }
    if (depth == view.pathBelowRoot.size()) break;
    // Runs only after the break for the process's own level, so that level's flag drops nothing.
    // An unreadable flag is an empty optional, which does not equal 0.
    if (view.version == 1 && numberIn(directory, "memory.use_hierarchy") == std::uint64_t{0}) {
      rooms.clear();
    }
    // Tested after the flag: the process is still below this level, so a 0 here must clear the
    // rooms first.
    if (depth == view.levelsShown) break;
    directory.enter(view.pathBelowRoot[depth]);
    if (path.back() != '/') path += '/';
    path += view.pathBelowRoot[depth];
  }
  std::reverse(rooms.begin(), rooms.end());
  return rooms;
}

}  // namespace spans

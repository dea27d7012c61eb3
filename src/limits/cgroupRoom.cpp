/*
 * Turns cgroup files into the bytes still free under each memory limit. cgroupRooms walks one open
 * directory from the mount point down towards the process's cgroup while extending a matching path
 * text, asks cgroupRoom for each level's room, and reverses the list at the end, so callers get
 * the innermost first.
 */
#include "limits/cgroupRoom.h"

#include <algorithm>
#include <utility>

#include "limits/kernelText.h"

namespace spans {

namespace {

std::optional<std::uint64_t> numberIn(const kernelDirectory& directory, const char* name) {
  const std::optional<std::string> text = directory.read(name);
  return text ? parseKernelNumber(*text) : std::nullopt;
}

}  // namespace

std::optional<memoryLimit> cgroupRoom(const kernelDirectory& directory, int version,
                                      const std::string& path) {
  const bool v2 = version == 2;
  const std::optional<std::string> stat = directory.read("memory.stat");
  const auto statNumber = [&stat](const char* key) {
    return stat ? memoryStatNumber(*stat, key) : std::nullopt;
  };
  // A file that gives no number counts as unlimited, so the other limit can still decide.
  const std::uint64_t own =
      numberIn(directory, v2 ? "memory.max" : "memory.limit_in_bytes").value_or(kNoLimitBytes);
  const std::uint64_t other =
      (v2 ? numberIn(directory, "memory.high") : statNumber("hierarchical_memory_limit"))
          .value_or(kNoLimitBytes);
  const std::uint64_t limit = std::min(own, other);
  if (limit >= kNoLimitBytes) return std::nullopt;
  const std::optional<std::uint64_t> usage =
      numberIn(directory, v2 ? "memory.current" : "memory.usage_in_bytes");
  if (!usage) return std::nullopt;
  const std::uint64_t cache = statNumber(v2 ? "inactive_file" : "total_inactive_file").value_or(0);
  // Unsigned subtraction would wrap, hence the test: usage 100 with cache 30 and limit 150 gives
  // used 70 and room 80.
  const std::uint64_t used = cache >= *usage ? 0 : *usage - cache;
  const char* const words = own <= other ? "the cgroup memory limit of "
                            : v2         ? "the cgroup memory.high of "
                                         : "the cgroup hierarchical_memory_limit of ";
  return memoryLimit{used >= limit ? 0 : limit - used, words + path};
}

std::vector<memoryLimit> cgroupRooms(const std::string& root, const cgroupView& view) {
  kernelDirectory directory(root);
  std::string path = root;
  for (const std::string& component : view.mountPoint) {
    directory.enter(component);
    path += '/' + component;
  }
  if (view.mountPoint.empty()) path += '/';
  std::vector<memoryLimit> rooms;  // outermost first
  for (std::size_t depth = 0; directory.open(); ++depth) {
    if (std::optional<memoryLimit> room = cgroupRoom(directory, view.version, path)) {
      rooms.push_back(std::move(*room));
    }
    if (depth == view.below.size()) break;
    // Drops this level's room too, pushed just above. The test follows the last-level break, so
    // the process's own directory keeps its room, and precedes the walkDepth break, because a
    // hidden child is just as uncharged.
    if (view.version == 1 && numberIn(directory, "memory.use_hierarchy") == std::uint64_t{0}) {
      rooms.clear();
    }
    if (depth == view.walkDepth) break;
    directory.enter(view.below[depth]);
    if (path.back() != '/') path += '/';
    path += view.below[depth];
  }
  std::reverse(rooms.begin(), rooms.end());
  return rooms;
}

}  // namespace spans

#include "memory/memoryRoom.h"

#include <algorithm>
#include <string_view>

#include "memory/kernelFile.h"
#include "memory/kernelPath.h"

namespace {

// Limits this large are "unlimited" written as a number (cgroup v1 writes
// 9223372036854771712); no machine has an exbibyte.
constexpr std::uint64_t kNoLimit = std::uint64_t{1} << 60;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// Text that is one decimal number and at most trailing blanks: a whole
// number file (memory.max), or one field of a meminfo line. Any other byte,
// a NUL among them, makes it no number.
std::optional<std::uint64_t> parseNumber(std::string_view text) {
  std::uint64_t value = 0;
  std::size_t i = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    const auto digit = static_cast<std::uint64_t>(text[i] - '0');
    if (value > (UINT64_MAX - digit) / 10) {
      return std::nullopt;
    }
    value = value * 10 + digit;
  }
  if (i == 0 || !std::all_of(text.begin() + static_cast<std::ptrdiff_t>(i), text.end(), isBlank)) {
    return std::nullopt;
  }
  return value;
}

std::optional<std::uint64_t> numberIn(const std::string& path) {
  const std::optional<std::string> text = readKernelFile(path);
  return text ? parseNumber(*text) : std::nullopt;
}

std::optional<std::uint64_t> roomUnder(const std::string& limitPath, const std::string& usagePath) {
  const std::optional<std::uint64_t> limit = numberIn(limitPath);  // "max" is no number
  if (!limit || *limit >= kNoLimit) {
    return std::nullopt;
  }
  const std::optional<std::uint64_t> usage = numberIn(usagePath);
  if (!usage) {
    return std::nullopt;
  }
  return *usage >= *limit ? 0 : *limit - *usage;
}

// Splits at `separator`, every piece kept: "a::b" gives {"a", "", "b"}.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

// The blank-separated fields of one line.
std::vector<std::string_view> fields(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && isBlank(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !isBlank(line[i])) ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

bool hasOption(std::string_view options, std::string_view wanted) {
  for (std::string_view option : split(options, ',')) {
    if (option == wanted) return true;
  }
  return false;
}

using components = std::vector<std::string>;

// The process's cgroup seen through one mount: the mount point plus the
// part of the cgroup path below the mount's root, then each ancestor up to
// the mount point itself. Nothing where the cgroup is not below the mount's
// root, component by component ("/a/bc" is not below "/a/b"). A directory
// already listed, through another mount line, is not listed again.
void addDirectories(std::vector<cgroupDirectory>& out, const components& mountPoint,
                    const components& mountRoot, const components& cgroup, int version) {
  if (cgroup.size() < mountRoot.size() ||
      !std::equal(mountRoot.begin(), mountRoot.end(), cgroup.begin())) {
    return;
  }
  components directory = mountPoint;
  directory.insert(directory.end(), cgroup.begin() + static_cast<std::ptrdiff_t>(mountRoot.size()),
                   cgroup.end());
  for (;;) {
    std::string path = joinedPath(directory);
    const bool listed = std::any_of(out.begin(), out.end(),
                                    [&](const cgroupDirectory& d) { return d.path == path; });
    if (!listed) out.push_back({std::move(path), version});
    if (directory.size() == mountPoint.size()) return;
    directory.pop_back();
  }
}

// A mountinfo path field (mount root or mount point): escapes decoded, then
// taken apart as an absolute path.
std::optional<components> mountPath(std::string_view field) {
  const std::optional<std::string> path = unescapeMountField(field);
  return path ? absolutePathComponents(*path) : std::nullopt;
}

}  // namespace

std::optional<std::uint64_t> readMemAvailable(const std::string& meminfoPath) {
  const std::optional<std::string> text = readKernelFile(meminfoPath);
  if (!text) {
    return std::nullopt;
  }
  for (std::string_view line : split(*text, '\n')) {
    const std::vector<std::string_view> f = fields(line);
    if (f.empty() || f[0] != "MemAvailable:") continue;
    const std::optional<std::uint64_t> kib =
        f.size() == 3 && f[2] == "kB" ? parseNumber(f[1]) : std::nullopt;
    if (!kib || *kib > UINT64_MAX / 1024) return std::nullopt;
    return *kib * 1024;
  }
  return std::nullopt;
}

std::optional<std::uint64_t> readCgroupV2Room(const std::string& directory) {
  return roomUnder(directory + "/memory.max", directory + "/memory.current");
}

std::optional<std::uint64_t> readCgroupV1Room(const std::string& directory) {
  return roomUnder(directory + "/memory.limit_in_bytes", directory + "/memory.usage_in_bytes");
}

std::vector<cgroupDirectory> memoryCgroupDirectories(const std::string& cgroupPath,
                                                     const std::string& mountinfoPath) {
  std::vector<cgroupDirectory> out;
  // /proc/self/cgroup: "0::/path" for v2, "4:memory:/path" for v1's memory
  // controller. The path is everything after the second colon.
  const std::optional<std::string> cgroups = readKernelFile(cgroupPath);
  if (!cgroups) {
    return out;
  }
  std::optional<components> v2Path;
  std::optional<components> v1Path;
  for (std::string_view line : split(*cgroups, '\n')) {
    const std::size_t first = line.find(':');
    const std::size_t second = first == std::string_view::npos ? first : line.find(':', first + 1);
    if (second == std::string_view::npos) continue;
    const std::string_view hierarchy = line.substr(0, first);
    const std::string_view controllers = line.substr(first + 1, second - first - 1);
    std::optional<components> path = absolutePathComponents(line.substr(second + 1));
    if (!path) continue;
    if (hierarchy == "0" && controllers.empty()) {
      v2Path = std::move(path);
    } else if (hasOption(controllers, "memory")) {
      v1Path = std::move(path);
    }
  }
  if (!v2Path && !v1Path) {
    return out;
  }
  // mountinfo: "id parent dev root mountpoint options [tags] - fstype source superoptions".
  const std::optional<std::string> mounts = readKernelFile(mountinfoPath);
  if (!mounts) {
    return out;
  }
  for (std::string_view line : split(*mounts, '\n')) {
    const std::vector<std::string_view> f = fields(line);
    std::size_t dash = 6;
    while (dash < f.size() && f[dash] != "-") ++dash;
    if (dash + 3 >= f.size()) continue;
    const std::string_view type = f[dash + 1];
    const bool v2 = type == "cgroup2" && v2Path;
    const bool v1 = type == "cgroup" && v1Path && hasOption(f[dash + 3], "memory");
    if (!v2 && !v1) continue;
    const std::optional<components> mountRoot = mountPath(f[3]);
    const std::optional<components> mountPoint = mountPath(f[4]);
    if (!mountRoot || !mountPoint) continue;
    addDirectories(out, *mountPoint, *mountRoot, v2 ? *v2Path : *v1Path, v2 ? 2 : 1);
  }
  return out;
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
    const auto room = d.version == 2 ? readCgroupV2Room(directory) : readCgroupV1Room(directory);
    if (room) {
      limits.push_back({*room, "the cgroup memory limit of " + directory});
    }
  }
  return limits;
}

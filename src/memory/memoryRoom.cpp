#include "memory/memoryRoom.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Limits this large are "unlimited" written as a number (cgroup v1 writes
// 9223372036854771712); no machine has an exbibyte.
constexpr std::uint64_t kNoLimit = std::uint64_t{1} << 60;

std::optional<std::string> readText(const std::string& path) {
  std::ifstream file(path);
  if (!file) {
    return std::nullopt;
  }
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// A whole file holding one decimal number and at most trailing whitespace.
std::optional<std::uint64_t> parseNumber(const std::string& text) {
  const char* const begin = text.c_str();
  if (*begin < '0' || *begin > '9') {
    return std::nullopt;
  }
  char* end = nullptr;
  errno = 0;
  const unsigned long long value = std::strtoull(begin, &end, 10);
  if (errno != 0) {
    return std::nullopt;
  }
  for (; *end != '\0'; ++end) {
    if (*end != '\n' && *end != ' ' && *end != '\t') {
      return std::nullopt;
    }
  }
  return static_cast<std::uint64_t>(value);
}

std::optional<std::uint64_t> roomUnder(const std::string& limitPath, const std::string& usagePath) {
  const std::optional<std::string> limitText = readText(limitPath);
  if (!limitText) {
    return std::nullopt;
  }
  const std::optional<std::uint64_t> limit = parseNumber(*limitText);  // "max" is no number
  if (!limit || *limit >= kNoLimit) {
    return std::nullopt;
  }
  const std::optional<std::string> usageText = readText(usagePath);
  const std::optional<std::uint64_t> usage = usageText ? parseNumber(*usageText) : std::nullopt;
  if (!usage) {
    return std::nullopt;
  }
  return *usage >= *limit ? 0 : *limit - *usage;
}

std::vector<std::string> fields(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string field; in >> field;) out.push_back(field);
  return out;
}

bool hasOption(const std::string& options, const std::string& wanted) {
  std::istringstream in(options);
  for (std::string option; std::getline(in, option, ',');) {
    if (option == wanted) return true;
  }
  return false;
}

// The process's cgroup seen through one mount: the mount point plus the
// part of the cgroup path below the mount's root, then each ancestor up to
// the mount point itself.
void addDirectories(std::vector<cgroupDirectory>& out, const std::string& mountPoint,
                    const std::string& mountRoot, const std::string& cgroup, int version) {
  std::string below = cgroup;
  if (mountRoot != "/") {
    if (below.compare(0, mountRoot.size(), mountRoot) != 0) return;  // outside this mount
    below.erase(0, mountRoot.size());
    if (!below.empty() && below[0] != '/') return;  // "/a/bc" is not below "/a/b"
  }
  while (!below.empty() && below.back() == '/') below.pop_back();
  for (;;) {
    out.push_back({mountPoint + below, version});
    if (below.empty()) return;
    below.erase(below.rfind('/'));
  }
}

}  // namespace

std::optional<std::uint64_t> readMemAvailable(const std::string& meminfoPath) {
  std::ifstream file(meminfoPath);
  for (std::string line; std::getline(file, line);) {
    const std::vector<std::string> f = fields(line);
    if (f.size() == 3 && f[0] == "MemAvailable:" && f[2] == "kB") {
      const std::optional<std::uint64_t> kib = parseNumber(f[1]);
      if (!kib || *kib > UINT64_MAX / 1024) return std::nullopt;
      return *kib * 1024;
    }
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
  // /proc/self/cgroup: "0::/path" for v2, "4:memory:/path" for v1's memory controller.
  std::string v2Path;
  std::string v1Path;
  std::ifstream cgroups(cgroupPath);
  for (std::string line; std::getline(cgroups, line);) {
    const std::size_t first = line.find(':');
    const std::size_t second = first == std::string::npos ? first : line.find(':', first + 1);
    if (second == std::string::npos) continue;
    const std::string hierarchy = line.substr(0, first);
    const std::string controllers = line.substr(first + 1, second - first - 1);
    const std::string path = line.substr(second + 1);
    if (hierarchy == "0" && controllers.empty()) {
      v2Path = path;
    } else if (hasOption(controllers, "memory")) {
      v1Path = path;
    }
  }
  // mountinfo: "id parent dev root mountpoint options [tags] - fstype source superoptions".
  std::vector<cgroupDirectory> out;
  std::ifstream mounts(mountinfoPath);
  for (std::string line; std::getline(mounts, line);) {
    const std::vector<std::string> f = fields(line);
    if (f.size() < 7) continue;
    std::size_t dash = 6;
    while (dash < f.size() && f[dash] != "-") ++dash;
    if (dash + 1 >= f.size()) continue;
    const std::string& type = f[dash + 1];
    const std::string superOptions = dash + 3 < f.size() ? f[dash + 3] : "";
    if (type == "cgroup2" && !v2Path.empty()) {
      addDirectories(out, f[4], f[3], v2Path, 2);
    } else if (type == "cgroup" && !v1Path.empty() && hasOption(superOptions, "memory")) {
      addDirectories(out, f[4], f[3], v1Path, 1);
    }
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

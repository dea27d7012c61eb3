#include "limits/cgroupDirectories.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "limits/kernelFile.h"
#include "limits/kernelPath.h"
#include "limits/kernelText.h"
#include "limits/mountInfo.h"

namespace {

using components = std::vector<std::string>;

bool hasOption(std::string_view options, std::string_view wanted) {
  const std::vector<std::string_view> each = splitAt(options, ',');
  return std::any_of(each.begin(), each.end(),
                     [wanted](std::string_view option) { return option == wanted; });
}

// A mountinfo path field (mount root or mount point): escapes decoded, then
// taken apart as an absolute path.
std::optional<components> mountPath(std::string_view field) {
  const std::optional<std::string> path = unescapeMountField(field);
  return path ? absolutePathComponents(*path) : std::nullopt;
}

// The directories listed so far, each version's apart: a v1 mount over a
// v2 one shows its own files at the same path. Each maps to the depth (in
// components) of the mount point it was listed under: a mount lists every
// directory from the innermost up to its mount point, or, where that would
// pass the bound, the ones nearest its mount point, so every ancestor of a
// listed directory down to that depth is listed too. A mount line that
// meets a listed directory skips all of those at once.
class directoryListing {
 public:
  explicit directoryListing(std::vector<cgroupDirectory>& out) : out_(out) {}

  bool full() const { return out_.size() >= kMaxCgroupDirectories; }

  // The process's cgroup seen through one mount, then each ancestor up to
  // the mount point, each not yet listed; where there is no room for all,
  // those nearest the mount point.
  void addMount(const components& mountPoint, const components& mountRoot, const components& cgroup,
                int version) {
    if (cgroup.size() < mountRoot.size() ||
        !std::equal(mountRoot.begin(), mountRoot.end(), cgroup.begin())) {
      return;
    }
    // The innermost path once; each ancestor is one of its prefixes.
    std::string innermost = joinedPath(mountPoint);
    std::vector<std::size_t> ends;  // ends[k]: the length of the prefix of depth k
    ends.push_back(innermost.size());
    for (std::size_t i = mountRoot.size(); i < cgroup.size(); ++i) {
      if (innermost.size() > 1) innermost += '/';
      innermost += cgroup[i];
      ends.push_back(innermost.size());
    }
    std::unordered_map<std::string, std::size_t>& listed = listed_[version == 2 ? 1 : 0];
    const std::size_t top = mountPoint.size();
    std::vector<std::string> fresh;  // innermost first
    for (std::size_t k = ends.size(); k-- > 0;) {
      std::string path = innermost.substr(0, ends[k]);
      const auto found = listed.find(path);
      if (found == listed.end()) {
        fresh.push_back(std::move(path));
        continue;
      }
      // Listed down to its own mount point's depth: go on above that only.
      if (found->second <= top) break;
      k = std::min(k, found->second - top);
    }
    const std::size_t room = kMaxCgroupDirectories - out_.size();
    const std::size_t skipped = fresh.size() > room ? fresh.size() - room : 0;
    for (std::size_t i = skipped; i < fresh.size(); ++i) {
      listed.emplace(fresh[i], top);
      out_.push_back({std::move(fresh[i]), version});
    }
  }

 private:
  std::vector<cgroupDirectory>& out_;
  std::unordered_map<std::string, std::size_t> listed_[2];  // v1, v2
};

}  // namespace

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
  for (std::string_view line : splitAt(*cgroups, '\n')) {
    const std::size_t first = line.find(':');
    const std::size_t second = first == std::string_view::npos ? first : line.find(':', first + 1);
    if (second == std::string_view::npos || line.size() - second - 1 > kMaxCgroupPathBytes) {
      continue;
    }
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
  const std::optional<std::string> mounts = readKernelFile(mountinfoPath);
  if (!mounts) {
    return out;
  }
  directoryListing listing(out);
  for (std::string_view line : splitAt(*mounts, '\n')) {
    if (listing.full()) break;
    const std::optional<mountInfoLine> mount = parseMountInfoLine(line);
    if (!mount) continue;
    const bool v2 = mount->fileSystemType == "cgroup2" && v2Path;
    const bool v1 =
        mount->fileSystemType == "cgroup" && v1Path && hasOption(mount->superOptions, "memory");
    if (!v2 && !v1) continue;
    const std::optional<components> mountRoot = mountPath(mount->root);
    const std::optional<components> mountPoint = mountPath(mount->mountPoint);
    if (!mountRoot || !mountPoint) continue;
    listing.addMount(*mountPoint, *mountRoot, v2 ? *v2Path : *v1Path, v2 ? 2 : 1);
  }
  return out;
}

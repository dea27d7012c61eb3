#include "limits/mountInfo.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "limits/kernelFile.h"
#include "limits/kernelText.h"

namespace spans {

namespace {

using components = std::vector<std::string>;

bool hasItem(std::string_view list, std::string_view wanted) {
  const std::vector<std::string_view> items = splitAt(list, ',');
  return std::find(items.begin(), items.end(), wanted) != items.end();
}

std::optional<components> mountPath(std::string_view field) {
  const std::optional<std::string> path = unescapeMountField(field);
  return path ? absolutePathComponents(*path) : std::nullopt;
}

// Every mount point listed, as a tree of components (node 0 is "/"), each
// node with the last line that mounted there. A node is keyed by its
// parent's number and its component, so a path is hashed once, not once
// per prefix.
class mountTree {
 public:
  void mount(const components& point, std::size_t line) {
    std::size_t node = 0;
    for (const std::string& component : point) {
      node =
          children_.emplace(std::to_string(node) + '/' + component, lastLine_.size()).first->second;
      if (node == lastLine_.size()) lastLine_.push_back(0);
    }
    lastLine_[node] = line;
  }

  // Whether a line after `line` mounted at or above `point`.
  bool coveredAfter(const components& point, std::size_t line) const {
    std::size_t node = 0;
    for (std::size_t depth = 0; lastLine_[node] <= line; ++depth) {
      if (depth == point.size()) return false;
      const auto child = children_.find(std::to_string(node) + '/' + point[depth]);
      if (child == children_.end()) return false;
      node = child->second;
    }
    return true;
  }

 private:
  std::unordered_map<std::string, std::size_t> children_;
  std::vector<std::size_t> lastLine_{0};  // per node: the last line mounted there, from 1; 0: none
};

// One version's cgroup path, and the mounts that show it, in line order.
struct version {
  std::optional<components> cgroup;
  struct mount {
    std::size_t rootDepth;
    components point;
    std::size_t line;
  };
  std::vector<mount> mounts;
};

}  // namespace

std::optional<mountInfoLine> parseMountInfoLine(std::string_view line) {
  const std::vector<std::string_view> f = splitAt(line, ' ');
  // Six fields, then the optional ones up to the "-", then three.
  std::size_t dash = 6;
  while (dash < f.size() && f[dash] != "-") ++dash;
  const auto empty = [](std::string_view field) { return field.empty(); };
  if (dash + 4 != f.size() ||
      std::any_of(f.begin(), f.begin() + static_cast<std::ptrdiff_t>(dash), empty) ||
      f[dash + 1].empty() || f[dash + 3].empty()) {
    return std::nullopt;
  }
  return mountInfoLine{f[3], f[4], f[dash + 1], f[dash + 2], f[dash + 3]};
}

std::vector<cgroupView> memoryCgroupViews(const std::string& cgroupPath,
                                          const std::string& mountinfoPath) {
  version versions[3];  // by number; 0 is none
  // "0::/path" for v2, "4:memory:/path" for v1's memory controller: the
  // path is everything after the second colon.
  const std::string cgroups = readKernelFile(cgroupPath).value_or("");
  for (std::string_view line : splitAt(cgroups, '\n')) {
    const std::size_t first = line.find(':');
    const std::size_t second = first == std::string_view::npos ? first : line.find(':', first + 1);
    if (second == std::string_view::npos || line.size() - second - 1 > kMaxCgroupPathBytes) {
      continue;
    }
    const std::string_view controllers = line.substr(first + 1, second - first - 1);
    const int v = line.substr(0, first) == "0" && controllers.empty() ? 2
                  : hasItem(controllers, "memory")                    ? 1
                                                                      : 0;
    std::optional<components> path = absolutePathComponents(line.substr(second + 1));
    if (v != 0 && path) versions[v].cgroup = std::move(path);
  }
  if (!versions[1].cgroup && !versions[2].cgroup) return {};
  mountTree mounted;
  std::size_t lines = 0;
  const bool whole = readKernelLines(mountinfoPath, [&](std::string_view text) {
    const std::size_t line = ++lines;
    const std::optional<mountInfoLine> m = parseMountInfoLine(text);
    const std::optional<components> root = m ? mountPath(m->root) : std::nullopt;
    std::optional<components> point = root ? mountPath(m->mountPoint) : std::nullopt;
    if (!point) return;
    mounted.mount(*point, line);
    const int v = m->fileSystemType == "cgroup2"                                        ? 2
                  : m->fileSystemType == "cgroup" && hasItem(m->superOptions, "memory") ? 1
                                                                                        : 0;
    const std::optional<components>& cgroup = versions[v].cgroup;
    if (v != 0 && cgroup && root->size() <= cgroup->size() &&
        std::equal(root->begin(), root->end(), cgroup->begin())) {
      versions[v].mounts.push_back({root->size(), std::move(*point), line});
    }
  });
  const version::mount* best[3] = {};
  for (int v = 1; v <= 2 && whole; ++v) {
    for (const version::mount& m : versions[v].mounts) {
      if ((best[v] == nullptr || m.rootDepth <= best[v]->rootDepth) &&
          !mounted.coveredAfter(m.point, m.line)) {
        best[v] = &m;
      }
    }
  }
  // In mountinfo order: v2 first where its mount is listed first.
  const bool v2First = best[1] == nullptr || (best[2] != nullptr && best[2]->line < best[1]->line);
  std::vector<cgroupView> views;
  for (const int v : {v2First ? 2 : 1, v2First ? 1 : 2}) {
    if (best[v] == nullptr) continue;
    const components& cgroup = *versions[v].cgroup;
    const auto below = cgroup.begin() + static_cast<std::ptrdiff_t>(best[v]->rootDepth);
    views.push_back({v, best[v]->point, components(below, cgroup.end())});
  }
  return views;
}

}  // namespace spans

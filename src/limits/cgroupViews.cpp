/*
 * Finds the mounts through which the process's memory cgroups can be read, and how many levels
 * each shows. The cgroup file gives at most one path for each version. Each counted mountinfo line
 * then goes into both the mountWalk and the mounts vector, under the same number, which the later
 * queries and the callback rely on. Mounts are chosen only after the last line, because a later
 * mount can hide an earlier one.
 */
#include "limits/cgroupViews.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "limits/kernelFile.h"
#include "limits/kernelText.h"
#include "limits/mountInfo.h"
#include "limits/mountWalk.h"

namespace spans {

namespace {

using components = std::vector<std::string>;

// Compares whole items, so "memory" is not found in a list that holds only "memory_x".
bool hasItem(std::string_view list, std::string_view wanted) {
  const std::vector<std::string_view> items = splitAt(list, ',');
  return std::find(items.begin(), items.end(), wanted) != items.end();
}

std::optional<components> mountPath(std::string_view field) {
  const std::optional<std::string> path = unescapeMountField(field);
  return path ? absolutePathComponents(*path) : std::nullopt;
}

// What a counted mount is to the process's cgroups, by its number in the
// walk.
struct cgroupMount {
  int version;                 // 0: not one the process's cgroup can be read through
  std::size_t rootDepth;       // where version != 0
  components pointComponents;  // where version != 0
};

}  // namespace

std::vector<cgroupView> memoryCgroupViews(const std::string& cgroupPath,
                                          const std::string& mountinfoPath) {
  // Slot 0 is never filled, so a mount of version 0 finds no cgroup below and needs no case of its
  // own.
  std::optional<components> cgroups[3];  // by version; 0 is none
  // "0::/path" for v2, "4:memory:/path" for v1's memory controller: the
  // path is everything after the second colon.
  const std::string cgroupText = readKernelFile(cgroupPath).value_or("");
  for (std::string_view line : splitAt(cgroupText, '\n')) {
    const std::size_t first = line.find(':');
    const std::size_t second = first == std::string_view::npos ? first : line.find(':', first + 1);
    if (second == std::string_view::npos || line.size() - second - 1 > kMaxCgroupPathBytes) {
      continue;
    }
    const std::optional<std::uint64_t> hierarchy = parseKernelDecimal(line.substr(0, first));
    const std::string_view controllers = line.substr(first + 1, second - first - 1);
    // "0::/a" gives 2 and "4:cpu,memory:/a" gives 1, while "0:memory:/a" gives 0 and is ignored.
    const int v = !hierarchy                       ? 0
                  : *hierarchy == 0                ? (controllers.empty() ? 2 : 0)
                  : hasItem(controllers, "memory") ? 1
                                                   : 0;
    std::optional<components> path = absolutePathComponents(line.substr(second + 1));
    if (v != 0 && path) cgroups[v] = std::move(path);
  }
  if (!cgroups[1] && !cgroups[2]) return {};

  mountWalk walk;
  std::vector<cgroupMount> mounts;
  const bool whole = readKernelLines(mountinfoPath, [&](std::string_view text, bool cut) {
    const std::optional<mountInfoLine> m =
        cut ? parseMountInfoHead(text) : parseMountInfoLine(text);
    const std::optional<std::string> root = m ? unescapeMountField(m->root) : std::nullopt;
    std::optional<components> point = root ? mountPath(m->mountPoint) : std::nullopt;
    // A line the walk refuses must return before the push_back, or the numbers in mounts would
    // drift from the walk's.
    if (!point || !walk.add(m->mountId, m->parentId, *point)) return;
    int v = m->fileSystemType == "cgroup2"                                        ? 2
            : m->fileSystemType == "cgroup" && hasItem(m->superOptions, "memory") ? 1
                                                                                  : 0;
    const std::optional<components> rootPath =
        v != 0 ? absolutePathComponents(*root) : std::nullopt;
    const std::optional<components>& cgroup = cgroups[v];
    // The size test must come first, since std::equal reads as many components from the cgroup as
    // the root has. Root /a shows cgroup /a/b, but root /a/b does not show cgroup /a.
    const bool shows = rootPath && cgroup && rootPath->size() <= cgroup->size() &&
                       std::equal(rootPath->begin(), rootPath->end(), cgroup->begin());
    if (!shows) v = 0;
    // Mounts of version 0 are stored too, to keep the numbering, but without their components.
    mounts.push_back({v, shows ? rootPath->size() : 0, shows ? std::move(*point) : components()});
  });
  // A partial list could lack the very mount that covers the chosen one, so it gives no views at
  // all.
  if (!whole) return {};
  std::optional<std::size_t> best[3];
  for (std::size_t i = 0; i < mounts.size(); ++i) {
    const int v = mounts[i].version;
    // The <= lets a later mount win a tie: visible mounts with root depths 2, 0, 0 leave the third
    // chosen. The walk is asked last, only about mounts that would win.
    if (v != 0 && (!best[v] || mounts[i].rootDepth <= mounts[*best[v]].rootDepth) &&
        walk.showsItsFiles(i)) {
      best[v] = i;
    }
  }
  // In mountinfo order: v1 first where its mount is listed first.
  const bool v1First = best[1] && (!best[2] || *best[1] < *best[2]);
  std::vector<cgroupView> views;
  for (const int v : {v1First ? 1 : 2, v1First ? 2 : 1}) {
    if (!best[v]) continue;
    const cgroupMount& m = mounts[*best[v]];
    const components& cgroup = *cgroups[v];
    // With rootDepth 1 and cgroup /a/b/c, this holds b and c.
    components pathBelowRoot(cgroup.begin() + static_cast<std::ptrdiff_t>(m.rootDepth),
                             cgroup.end());
    // A mount of this version rooted at the cgroup path so far shows the
    // same cgroup: the walk goes on in it.
    const std::size_t depth =
        walk.levelsEntered(*best[v], pathBelowRoot, [&](std::size_t level, std::size_t top) {
          // Comparing depths is enough, because a mount keeps a version only if its root is a
          // prefix of the cgroup path, and two prefixes of equal length are the same. From
          // rootDepth 1, level 0 accepts a mount whose root has two components.
          return mounts[top].version == v && mounts[top].rootDepth == m.rootDepth + level + 1;
        });
    views.push_back({v, m.pointComponents, std::move(pathBelowRoot), depth});
  }
  return views;
}

}  // namespace spans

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
// node with its parent and depth. A node is keyed by its parent's number
// and its component, so a path is hashed once, not once per prefix.
class pointTree {
 public:
  std::size_t add(const components& point) {
    std::size_t node = 0;
    for (const std::string& component : point) {
      const auto made = children_.emplace(key(node, component), up_.size());
      if (made.second) {
        up_.push_back(node);
        depth_.push_back(depth_[node] + 1);
      }
      node = made.first->second;
    }
    return node;
  }
  // The node below `node` by `component`; nothing where no point listed
  // goes through it.
  std::optional<std::size_t> child(std::size_t node, const std::string& component) const {
    const auto found = children_.find(key(node, component));
    return found == children_.end() ? std::nullopt : std::optional<std::size_t>(found->second);
  }
  std::size_t up(std::size_t node) const { return up_[node]; }
  std::size_t depth(std::size_t node) const { return depth_[node]; }

 private:
  static std::string key(std::size_t node, const std::string& component) {
    return std::to_string(node) + '/' + component;
  }
  std::unordered_map<std::string, std::size_t> children_;
  std::vector<std::size_t> up_{0};
  std::vector<std::size_t> depth_{0};
};

// One counted mountinfo line.
struct mount {
  std::uint64_t id;
  std::uint64_t parentId;
  std::optional<std::size_t> parent;  // its index; nothing: it hangs from outside, at "/"
  std::size_t point;                  // its node
  int version;                        // 0: not one the process's cgroup can be read through
  std::size_t rootDepth;              // where version != 0
  components pointComponents;         // where version != 0
};

// The mounts by where they hang: a point and the mount they are mounted
// on, listed or outside. The last listed there is the one the walk enters.
class hangings {
 public:
  void hang(const mount& m, std::size_t index) {
    last_[key(m.point, m.parent, m.parentId)] = index;
  }
  // The mount that the walk in `on` enters at `node`, if any.
  std::optional<std::size_t> at(std::size_t node, std::size_t on,
                                const std::vector<mount>& mounts) const {
    return find(key(node, on, mounts[on].id));
  }
  std::optional<std::size_t> at(std::size_t node, const mount& hungFrom) const {
    return find(key(node, hungFrom.parent, hungFrom.parentId));
  }

 private:
  // Every parent not listed is the one mount outside.
  static std::string key(std::size_t node, std::optional<std::size_t> parent, std::uint64_t id) {
    return std::to_string(node) + (parent ? ':' + std::to_string(id) : std::string("^"));
  }
  std::optional<std::size_t> find(const std::string& k) const {
    const auto found = last_.find(k);
    return found == last_.end() ? std::nullopt : std::optional<std::size_t>(found->second);
  }
  std::unordered_map<std::string, std::size_t> last_;
};

// Whether the walk reaches each mount at its mount point, by the walk in
// its parent: from the parent's point down to its own, no other mount of
// that parent entered on the way, and itself the one entered there.
class reachedMounts {
 public:
  // rootOutside: the process's root is a directory of the mount outside.
  reachedMounts(const std::vector<mount>& mounts, const pointTree& tree, const hangings& hung,
                bool rootOutside)
      : mounts_(mounts),
        tree_(tree),
        hung_(hung),
        rootOutside_(rootOutside),
        state_(mounts.size(), unknown) {}

  bool reached(std::size_t index) {
    // Up the parents to a known one or to outside, then back down. A
    // cycle of parents meets a mount in progress: none of it is reached.
    std::vector<std::size_t> chain;
    for (std::size_t i = index; state_[i] == unknown;) {
      state_[i] = inProgress;
      chain.push_back(i);
      if (!mounts_[i].parent) break;
      i = *mounts_[i].parent;
    }
    for (auto i = chain.rbegin(); i != chain.rend(); ++i) {
      const std::optional<std::size_t> parent = mounts_[*i].parent;
      const bool ok =
          !parent ? entered(*i, 0) : state_[*parent] == yes && entered(*i, mounts_[*parent].point);
      state_[*i] = ok ? yes : no;
    }
    return state_[index] == yes;
  }

 private:
  enum : char { unknown, inProgress, yes, no };

  bool entered(std::size_t index, std::size_t from) const {
    const mount& m = mounts_[index];
    // The walk starts in the process's root and crosses into mounts only
    // at the components it looks up: a mount stacked on the root at "/" is
    // never entered (until a chroot), whether the root is a directory of
    // the mount outside or the root mount hung from it at "/".
    const bool onRoot = !m.parent || (!mounts_[*m.parent].parent && mounts_[*m.parent].point == 0);
    if (onRoot && m.point == 0 && (m.parent || rootOutside_)) return false;
    if (hung_.at(m.point, m) != index) return false;
    std::size_t node = m.point;
    while (tree_.depth(node) > tree_.depth(from)) {
      node = tree_.up(node);
      if (node == 0 && onRoot) break;
      if (hung_.at(node, m)) return false;
    }
    return node == from;
  }

  const std::vector<mount>& mounts_;
  const pointTree& tree_;
  const hangings& hung_;
  bool rootOutside_;
  std::vector<char> state_;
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
  const std::optional<std::uint64_t> id = parseKernelDecimal(f[0]);
  const std::optional<std::uint64_t> parent = parseKernelDecimal(f[1]);
  if (!id || !parent) return std::nullopt;
  return mountInfoLine{*id, *parent, f[3], f[4], f[dash + 1], f[dash + 2], f[dash + 3]};
}

std::vector<cgroupView> memoryCgroupViews(const std::string& cgroupPath,
                                          const std::string& mountinfoPath) {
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
    const int v = !hierarchy                       ? 0
                  : *hierarchy == 0                ? (controllers.empty() ? 2 : 0)
                  : hasItem(controllers, "memory") ? 1
                                                   : 0;
    std::optional<components> path = absolutePathComponents(line.substr(second + 1));
    if (v != 0 && path) cgroups[v] = std::move(path);
  }
  if (!cgroups[1] && !cgroups[2]) return {};

  pointTree tree;
  std::vector<mount> mounts;
  std::unordered_map<std::uint64_t, std::size_t> byId;
  const bool whole = readKernelLines(mountinfoPath, [&](std::string_view text) {
    const std::optional<mountInfoLine> m = parseMountInfoLine(text);
    const std::optional<std::string> root = m ? unescapeMountField(m->root) : std::nullopt;
    std::optional<components> point = root ? mountPath(m->mountPoint) : std::nullopt;
    if (!point || !byId.emplace(m->mountId, mounts.size()).second) return;
    int v = m->fileSystemType == "cgroup2"                                        ? 2
            : m->fileSystemType == "cgroup" && hasItem(m->superOptions, "memory") ? 1
                                                                                  : 0;
    const std::optional<components> rootPath =
        v != 0 ? absolutePathComponents(*root) : std::nullopt;
    const std::optional<components>& cgroup = cgroups[v];
    const bool shows = rootPath && cgroup && rootPath->size() <= cgroup->size() &&
                       std::equal(rootPath->begin(), rootPath->end(), cgroup->begin());
    if (!shows) v = 0;
    mounts.push_back({m->mountId, m->parentId, std::nullopt, tree.add(*point), v,
                      shows ? rootPath->size() : 0, shows ? std::move(*point) : components()});
  });
  if (!whole) return {};
  hangings hung;
  bool rootOutside = false;
  for (std::size_t i = 0; i < mounts.size(); ++i) {
    mount& m = mounts[i];
    const auto parent = byId.find(m.parentId);
    if (m.parentId != m.id && parent != byId.end()) m.parent = parent->second;
    hung.hang(m, i);
    rootOutside = rootOutside || (!m.parent && m.point != 0);
  }
  reachedMounts walk(mounts, tree, hung, rootOutside);
  std::optional<std::size_t> best[3];
  for (std::size_t i = 0; i < mounts.size(); ++i) {
    const int v = mounts[i].version;
    // A mount stacked on it hides it, but on the root mount at "/".
    const bool rootMount = !mounts[i].parent && mounts[i].point == 0;
    if (v != 0 && (!best[v] || mounts[i].rootDepth <= mounts[*best[v]].rootDepth) &&
        walk.reached(i) && (rootMount || !hung.at(mounts[i].point, i, mounts))) {
      best[v] = i;
    }
  }
  // In mountinfo order: v1 first where its mount is listed first.
  const bool v1First = best[1] && (!best[2] || *best[1] < *best[2]);
  std::vector<cgroupView> views;
  for (const int v : {v1First ? 1 : 2, v1First ? 2 : 1}) {
    if (!best[v]) continue;
    const mount& m = mounts[*best[v]];
    const components& cgroup = *cgroups[v];
    components below(cgroup.begin() + static_cast<std::ptrdiff_t>(m.rootDepth), cgroup.end());
    // Down the path while it follows listed points; past them nothing hangs.
    // Where a mount hangs from the one the walk is in, the walk crosses
    // into the top of the stack there, and goes on only where that shows
    // the same cgroup: a mount of this version rooted at the path so far.
    std::size_t depth = 0;
    std::size_t in = *best[v];
    std::optional<std::size_t> node = m.point;
    for (; depth < below.size(); ++depth) {
      node = tree.child(*node, below[depth]);
      if (!node) break;
      std::optional<std::size_t> top = hung.at(*node, in, mounts);
      if (!top) continue;
      // Each stacked on the one before, at a point below `in`'s: the
      // climb cannot come back to a mount it passed.
      while (const std::optional<std::size_t> above = hung.at(*node, *top, mounts)) top = above;
      if (mounts[*top].version != v || mounts[*top].rootDepth != m.rootDepth + depth + 1) break;
      in = *top;
    }
    if (!node) depth = below.size();
    views.push_back({v, m.pointComponents, std::move(below), depth});
  }
  return views;
}

}  // namespace spans

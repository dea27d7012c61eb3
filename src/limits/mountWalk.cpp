#include "limits/mountWalk.h"

#include <utility>

namespace spans {

namespace {

std::string nodeKey(std::size_t parent, const std::string& component) {
  return std::to_string(parent) + '/' + component;
}

// A parent not listed is the mount outside.
std::string childKey(std::size_t point, std::optional<std::size_t> parent) {
  return std::to_string(point) + (parent ? ':' + std::to_string(*parent) : std::string("^"));
}

}  // namespace

bool mountWalk::add(std::uint64_t id, std::uint64_t parentId,
                    const std::vector<std::string>& point) {
  if (!byId_.emplace(id, mounts_.size()).second) return false;
  std::size_t at = 0;
  for (const std::string& component : point) at = node(at, component);
  mounts_.push_back({id, parentId, std::nullopt, at});
  return true;
}

std::size_t mountWalk::node(std::size_t parent, const std::string& component) {
  const auto made = nodes_.emplace(nodeKey(parent, component), up_.size());
  if (made.second) {
    up_.push_back(parent);
    depth_.push_back(depth_[parent] + 1);
  }
  return made.first->second;
}

std::optional<std::size_t> mountWalk::childNode(std::size_t parent,
                                                const std::string& component) const {
  const auto found = nodes_.find(nodeKey(parent, component));
  return found == nodes_.end() ? std::nullopt : std::optional<std::size_t>(found->second);
}

std::optional<std::size_t> mountWalk::childAt(std::size_t point,
                                              std::optional<std::size_t> parent) const {
  const auto found = children_.find(childKey(point, parent));
  return found == children_.end() ? std::nullopt : std::optional<std::size_t>(found->second);
}

// The parents, found once every mount is in, whatever the order listed.
void mountWalk::settle() {
  if (settled_) return;
  settled_ = true;
  // The mount outside's id: that of the first listed mount at "/" hung
  // from an unlisted id, or none, where every unlisted id is taken as it.
  std::optional<std::uint64_t> outsideId;
  for (mount& m : mounts_) {
    const auto parent = byId_.find(m.parentId);
    if (m.parentId != m.id && parent != byId_.end()) m.parent = parent->second;
    if (!m.parent && m.point == 0 && !outsideId) outsideId = m.parentId;
  }
  for (std::size_t i = 0; i < mounts_.size(); ++i) {
    const mount& m = mounts_[i];
    // A stray mount is no child at its point, so no walk enters it.
    if (!m.parent && outsideId && m.parentId != *outsideId) continue;
    children_[childKey(m.point, m.parent)] = i;
    baseOutside_ = baseOutside_ || (!m.parent && m.point != 0);
  }
  state_.assign(mounts_.size(), unknown);
}

bool mountWalk::showsItsFiles(std::size_t index) {
  settle();
  // Up the parents to a known one or to outside, then back down. A cycle
  // of parents meets a mount in progress: none of it is reached.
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
        !parent ? entered(*i, 0) : state_[*parent] == shows && entered(*i, mounts_[*parent].point);
    state_[*i] = ok ? shows : hidden;
  }
  // Reached, and not covered by a mount stacked on it, but for the base
  // mount: the walk never enters what is stacked on the base.
  const mount& m = mounts_[index];
  return state_[index] == shows && ((!m.parent && m.point == 0) || !childAt(m.point, index));
}

// Whether the walk in the mount's parent, from the parent's point `from`,
// reaches the mount at its point: no other mount of that parent entered on
// the way, and itself the one entered there.
bool mountWalk::entered(std::size_t index, std::size_t from) const {
  const mount& m = mounts_[index];
  // The walk starts at the base and crosses into mounts only at the
  // components it looks up: a mount stacked on the base at "/" is never
  // entered (until a chroot), whether the base is a directory of the mount
  // outside or the base mount hung from it at "/".
  const bool onBase = !m.parent || (!mounts_[*m.parent].parent && mounts_[*m.parent].point == 0);
  if (onBase && m.point == 0 && (m.parent || baseOutside_)) return false;
  if (childAt(m.point, m.parent) != index) return false;
  std::size_t at = m.point;
  while (depth_[at] > depth_[from]) {
    at = up_[at];
    if (at == 0 && onBase) break;
    if (childAt(at, m.parent)) return false;
  }
  return at == from;
}

std::size_t mountWalk::levelsEntered(
    std::size_t from, const std::vector<std::string>& path,
    const std::function<bool(std::size_t level, std::size_t mount)>& goesOn) {
  settle();
  std::size_t in = from;
  std::size_t at = mounts_[from].point;
  for (std::size_t level = 0; level < path.size(); ++level) {
    // Past the points listed nothing hangs.
    const std::optional<std::size_t> below = childNode(at, path[level]);
    if (!below) return path.size();
    at = *below;
    std::optional<std::size_t> top = childAt(at, in);
    if (!top) continue;
    // Each stacked on the one before, at a point below `in`'s: the climb
    // cannot come back to a mount it passed.
    while (const std::optional<std::size_t> above = childAt(at, *top)) top = above;
    if (!goesOn(level, *top)) return level;
    in = *top;
  }
  return path.size();
}

}  // namespace spans

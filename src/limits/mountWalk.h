#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace spans {

// The kernel's path walk across the mounts /proc/self/mountinfo lists,
// reproduced, to know whose files a path shows where mounts are stacked.
//
// A mount hangs from its parent, the mount it is mounted on: the mounts
// make a tree by their parent ids, whatever their order, as the kernel
// lists a moved mount where it was, and reuses ids. Above the tree is the
// mount outside the list, which holds the process's base, the directory
// its "/" stands for (what chroot sets). A listing the kernel writes in
// one go has one parent id it does not list, the mount outside's (a mount
// that is its own parent, the first of its namespace, counts as hung from
// an unlisted id). A listing read while mounts change can have another,
// on a stray line whose parent went meanwhile. The rule: the unlisted
// parent id of the first listed mount at "/" whose parent is unlisted is
// the mount outside's (a stray mount hung, through the mount that went,
// from the base mount, and the kernel lists a mount after the one it
// hangs from, unless it was moved there); a mount whose parent is another
// unlisted id is stray, reached nowhere, as is all that hangs from it,
// and hides nothing. Where no mount at "/" has an unlisted parent, every
// unlisted id is taken as the mount outside's, so that a stray line hides
// only what is at or below its own point. Where a mount hangs from the
// mount outside at a point other than "/", the base is a directory of
// that mount (a chroot into a directory that is no mount); else the last
// listed mount hung from it at "/" is the base mount.
// Walking a path from the base, the kernel crosses, at each point it
// looks up (not at "/" itself, so a mount stacked on the base is never
// entered, and the base mount shows its own files), into the mount there
// whose parent is the mount it is in, and on into one mounted on that at
// the same point (the last listed, should two share a parent and a point,
// which kernels no longer make). Every mount added takes part, whatever
// its file system and root. Mount points are given as components, escapes
// decoded (absolutePathComponents, kernelText.h). Nothing throws but
// std::bad_alloc.
class mountWalk {
 public:
  // Adds the next listed mount, numbered from 0 in the order added; false,
  // adding nothing, where a mount of that id was added before (the kernel
  // lists each once). Every add comes before the first walk. Cost: linear
  // in the point's length.
  bool add(std::uint64_t id, std::uint64_t parentId, const std::vector<std::string>& point);

  // Whether the mount shows its files at its mount point, the walk there
  // ending in it: it is the base mount, or hangs from the mount outside
  // below a base in it, or is stacked on, or hangs below, a mount that
  // shows its own, with no other mount of that parent at a point on the
  // way, and no mount is stacked on it. A mount point outside its parent's
  // is reached nowhere, nor is a cycle of parents, nor a stray mount or
  // what hangs from one. Precondition:
  // `mount` was added. Cost: the first call of either walk settles the
  // parents, linear in the mounts; each answer is kept, so all of them
  // together take time linear in the mounts' points.
  bool showsItsFiles(std::size_t mount);

  // The walk from mount `from`'s mount point down `path`, one component a
  // level (level 0 is path[0]): where a mount hangs at a level from the
  // mount the walk is in, the walk crosses into the top of the stack there
  // and goes on in it only where goesOn(level, that mount) says so. The
  // number of levels the walk enters: path.size(), or the level of the
  // first mount goesOn refuses. Precondition: `from` was added. Cost:
  // linear in path's length and the stacks climbed.
  std::size_t levelsEntered(
      std::size_t from, const std::vector<std::string>& path,
      const std::function<bool(std::size_t level, std::size_t mount)>& goesOn);

 private:
  // One mount added: `parent` is its parent's number, nothing where it
  // hangs from the mount outside or is stray; `point` its node in the
  // point tree.
  struct mount {
    std::uint64_t id;
    std::uint64_t parentId;
    std::optional<std::size_t> parent;
    std::size_t point;
  };
  enum : char { unknown, inProgress, shows, hidden };

  void settle();
  std::size_t node(std::size_t parent, const std::string& component);
  std::optional<std::size_t> childNode(std::size_t parent, const std::string& component) const;
  std::optional<std::size_t> childAt(std::size_t point, std::optional<std::size_t> parent) const;
  bool entered(std::size_t mount, std::size_t from) const;

  std::vector<mount> mounts_;
  std::unordered_map<std::uint64_t, std::size_t> byId_;
  // Every mount point, as a tree of components (node 0 is "/"): a node is
  // keyed by its parent node's number and its component, so a path is
  // hashed once, not once per prefix.
  std::unordered_map<std::string, std::size_t> nodes_;
  std::vector<std::size_t> up_{0};
  std::vector<std::size_t> depth_{0};
  // The last listed mount at each point of each parent, keyed by point and
  // parent (listed, or the mount outside; no stray mount is a child): the
  // one the walk enters there.
  std::unordered_map<std::string, std::size_t> children_;
  bool settled_ = false;
  bool baseOutside_ = false;  // the base is a directory of the mount outside
  std::vector<char> state_;
};

}  // namespace spans

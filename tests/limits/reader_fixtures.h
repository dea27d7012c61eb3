#pragma once

// What the tests of the memory readers share: a scratch directory to write
// a system's files in, the text forms the readers' answers are compared in,
// and mountinfo lines many rows are built of. POSIX only, as the readers.

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "fixture_files.h"
#include "limits/cgroupViews.h"
#include "limits/kernelFile.h"
#include "limits/memoryRoom.h"

// A scratch directory of fixture files, removed afterwards.
class Fixtures : public testing::Test {
 protected:
  void SetUp() override {
    scratch.emplace("spans-room");
    ASSERT_FALSE(scratch->path.empty()) << "no scratch directory in /tmp";
    scratchPath = scratch->path;
  }
  void TearDown() override { scratch.reset(); }

  std::string write(const std::string& relative, const std::string& text) {
    return writeBelow(scratchPath, relative, text);
  }
  std::optional<scratchDirectory> scratch;
  std::string scratchPath;  // scratch's path
};

// The directories each view's descent reads, innermost first,
// "v<version> <path>" per line: the process's cgroup, or the deepest level
// no mount hides, up to the mount point.
inline std::string descended(const std::vector<spans::cgroupView>& views) {
  std::string text;
  for (const spans::cgroupView& view : views) {
    std::string path;
    for (const std::string& c : view.mountPoint) path += "/" + c;
    std::vector<std::string> directories{path.empty() ? "/" : path};
    for (std::size_t i = 0; i < view.levelsShown; ++i)
      directories.push_back(path += "/" + view.pathBelowRoot[i]);
    for (auto d = directories.rbegin(); d != directories.rend(); ++d) {
      text += "v" + std::to_string(view.version) + " " + *d + "\n";
    }
  }
  return text;
}

// The limits, "<bytes> <name>" per line.
inline std::string listed(const std::vector<spans::memoryRoom>& limits) {
  std::string text;
  for (const spans::memoryRoom& limit : limits) {
    text += std::to_string(limit.room) + " " + limit.name + "\n";
  }
  return text;
}

// Deep paths under many mounts: a delegated cgroup namespace may nest two
// thousand levels (a 4 KiB path) and stack hundreds of mounts.
inline std::string repeated(const std::string& text, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += text;
  return out;
}

// `count` cgroup2 mounts at one point, ids from 100, each stacked on the
// one before, the first on mount 1.
inline std::string v2MountLines(std::size_t count, const std::string& root,
                                const std::string& point) {
  std::string lines;
  for (std::size_t i = 0; i < count; ++i) {
    lines += std::to_string(100 + i) + " " + std::to_string(i == 0 ? 1 : 99 + i) + " 0:26 " + root +
             " " + point + " rw shared:9 - cgroup2 cgroup2 rw\n";
  }
  return lines;
}

// The deepest chain of one-letter directories a cgroup path the kernel
// writes can hold.
inline const std::string kDeep = repeated("/a", spans::kMaxCgroupPathBytes / 2);

// Mounts of other file systems, at points beside the cgroup mounts: a
// large host's mountinfo, 32000 of them more than 4 MiB.
inline std::string otherMountLines(std::size_t count) {
  std::string lines;
  for (std::size_t i = 0; i < count; ++i) {
    lines += std::to_string(1000 + i) + " 1 0:50 / /run/user/1000/t" + std::to_string(i) +
             " rw,nosuid,nodev,noexec,relatime shared:99 - tmpfs tmpfs"
             " rw,size=1638400k,nr_inodes=409600,mode=700,uid=1000,gid=1000\n";
  }
  return lines;
}

// A mount whose mountinfo line is over kMaxKernelLineBytes, as an overlay
// of many long lower directories writes, at `point`; of another type, a
// line no kernel writes.
inline std::string overlongMountLine(int id, int parent, const std::string& point,
                                     const std::string& type = "overlay") {
  return std::to_string(id) + " " + std::to_string(parent) + " 0:50 / " + point + " rw - " + type +
         " " + type + " rw,lowerdir=" + repeated("/l", spans::kMaxKernelLineBytes / 2) + "\n";
}

// libFuzzer target for the memory check's readers: builds a root tree from
// the input and calls memoryLimitsNow(root) on it.
//
// Input: records separated by 0x1e. The first three are the texts of
// proc/meminfo, proc/self/cgroup and proc/self/mountinfo below the root;
// each further record is "<relative path>\x1f<text>", one more file below
// the root. Beside the root lie files with limits in them, which no limit
// may come from.
//
// Checked: every listed directory is absolute and plain (no "..", ".",
// empty component, trailing "/" or NUL) and listed once for its version, no
// more than kMaxCgroupDirectories in all; below that bound, every directory
// from each memory cgroup mount point the process's cgroup is below down to
// the innermost is listed. The limits are exactly those the listed
// directories' files give by this target's own arithmetic (the smaller
// limit, the usage less the inactive file cache), each once, named by the
// file or directory below the root. Numbers, lines and paths are taken by
// the program's own rules (kernelNumber.h, kernelPath.h, mountInfo.h),
// which have tables of their own: an oracle with a number rule of its own
// would disagree on inputs where the program is right.

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "file_text.h"
#include "fixture_files.h"
#include "limits/cgroupDirectories.h"
#include "limits/kernelFile.h"
#include "limits/kernelNumber.h"
#include "limits/kernelPath.h"
#include "limits/kernelText.h"
#include "limits/memoryRoom.h"
#include "limits/mountInfo.h"

namespace {

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "memory_room_fuzz: %s\n", what.c_str());
  std::abort();
}

int removeEntry(const char* path, const struct stat*, int, struct FTW*) {
  std::remove(path);
  return 0;
}

// The scratch directory, made once and removed at exit. Never destroyed:
// the removal at exit still needs its name.
const std::string& scratch() {
  static const std::string* const base = [] {
    const char* tmp = std::getenv("TMPDIR");
    auto* pattern =
        new std::string(std::string(tmp != nullptr ? tmp : "/tmp") + "/spans-fuzz-XXXXXX");
    if (mkdtemp(pattern->data()) == nullptr) fail("no scratch directory");
    // Limits outside the root, at the places a path with ".." or a relative
    // mount point would reach.
    for (const std::string dir : {"", "outside/", "root../", "rootsys/"}) {
      for (const char* file : {"memory.max", "memory.high", "memory.limit_in_bytes"}) {
        writeBelow(*pattern, dir + file, "4096\n");
      }
      for (const char* file : {"memory.current", "memory.usage_in_bytes"}) {
        writeBelow(*pattern, dir + file, "0\n");
      }
      writeBelow(*pattern, dir + "memory.stat", "hierarchical_memory_limit 4096\n");
    }
    std::atexit([] { nftw(scratch().c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS); });
    return pattern;
  }();
  return *base;
}

// A path of plain components below the root, or nothing: the target itself
// writes nowhere else.
bool plainRelative(std::string_view path) {
  if (path.empty() || path.size() > 200 || path.front() == '/' ||
      path.find('\0') != std::string_view::npos) {
    return false;
  }
  int depth = 0;
  for (std::size_t start = 0; start <= path.size();) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view c = path.substr(start, end - start);
    if (c.empty() || c == "." || c == ".." || ++depth > 8) return false;
    start = end + 1;
  }
  return true;
}

void writeFile(const std::string& root, std::string_view relative, std::string_view text) {
  if (plainRelative(relative)) writeBelow(root, relative, text);
}

std::optional<std::uint64_t> numberIn(const std::string& path) {
  const std::optional<std::string> text = fileText(path);
  return text ? parseKernelNumber(*text) : std::nullopt;
}

bool plainAbsolute(const std::string& path) {
  if (path == "/") return true;
  if (path.empty() || path.front() != '/' || path.back() == '/' ||
      path.find('\0') != std::string::npos) {
    return false;
  }
  for (std::size_t start = 1; start <= path.size();) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string c = path.substr(start, end - start);
    if (c.empty() || c == "." || c == "..") return false;
    start = end + 1;
  }
  return true;
}

// A limit a directory's files set, by name, and what it leaves.
struct expectedRoom {
  std::uint64_t room;
  std::string words;  // the source without its directory
};

// The room a directory leaves by one version's files: the smallest of
// `limits` (file name or memory.stat key, and the words naming it; the
// first among equals) that is below kNoLimitBytes, less the usage, which
// leaves out the inactive file cache where memory.stat has a good line.
std::optional<expectedRoom> roomBy(const std::string& directory,
                                   const std::vector<std::pair<std::string, const char*>>& limits,
                                   const char* usageFile, const char* inactiveKey) {
  const std::optional<std::string> stat = fileText(directory + "/memory.stat");
  std::optional<std::uint64_t> least;
  const char* words = nullptr;
  for (const auto& [name, limitWords] : limits) {
    const std::optional<std::uint64_t> limit = name.find('.') != std::string::npos
                                                   ? numberIn(directory + "/" + name)
                                               : stat ? memoryStatNumber(*stat, name)
                                                      : std::nullopt;
    if (limit && *limit < kNoLimitBytes && (!least || *limit < *least)) {
      least = limit;
      words = limitWords;
    }
  }
  std::optional<std::uint64_t> usage = numberIn(directory + "/" + usageFile);
  if (!least || !usage) return std::nullopt;
  const std::optional<std::uint64_t> cache =
      stat ? memoryStatNumber(*stat, inactiveKey) : std::nullopt;
  if (cache) usage = *cache > *usage ? 0 : *usage - *cache;
  return expectedRoom{*usage > *least ? 0 : *least - *usage, words};
}

const char* const kLimitWords = "the cgroup memory limit of ";
const char* const kHighWords = "the cgroup memory.high of ";
const char* const kHierarchicalWords = "the cgroup hierarchical_memory_limit of ";

std::optional<expectedRoom> expectedFor(const std::string& directory, int version) {
  if (version == 2) {
    return roomBy(directory, {{"memory.max", kLimitWords}, {"memory.high", kHighWords}},
                  "memory.current", "inactive_file");
  }
  return roomBy(
      directory,
      {{"memory.limit_in_bytes", kLimitWords}, {"hierarchical_memory_limit", kHierarchicalWords}},
      "memory.usage_in_bytes", "total_inactive_file");
}

// The cgroup paths the cgroup file names, components apart: the last good
// "0::" line's and the last good memory controller line's.
struct cgroupPaths {
  std::optional<std::vector<std::string>> v2;
  std::optional<std::vector<std::string>> v1;
};

bool hasItem(std::string_view list, std::string_view wanted) {
  for (std::string_view item : splitAt(list, ',')) {
    if (item == wanted) return true;
  }
  return false;
}

cgroupPaths cgroupPathsIn(const std::string& cgroupFile) {
  cgroupPaths paths;
  const std::optional<std::string> text = readKernelFile(cgroupFile);
  if (!text) return paths;
  for (std::string_view line : splitAt(*text, '\n')) {
    const std::size_t first = line.find(':');
    if (first == std::string_view::npos) continue;
    const std::size_t second = line.find(':', first + 1);
    if (second == std::string_view::npos) continue;
    const std::string_view path = line.substr(second + 1);
    if (path.size() > kMaxCgroupPathBytes) continue;
    std::optional<std::vector<std::string>> parts = absolutePathComponents(path);
    if (!parts) continue;
    const std::string_view controllers = line.substr(first + 1, second - first - 1);
    if (line.substr(0, first) == "0" && controllers.empty()) {
      paths.v2 = std::move(parts);
    } else if (hasItem(controllers, "memory")) {
      paths.v1 = std::move(parts);
    }
  }
  return paths;
}

std::optional<std::vector<std::string>> mountPathIn(std::string_view field) {
  const std::optional<std::string> path = unescapeMountField(field);
  return path ? absolutePathComponents(*path) : std::nullopt;
}

using listing = std::set<std::pair<std::string, int>>;  // root + path, and its version

// Below the bound, every memory cgroup mount the process's cgroup is below
// lists each directory from its mount point down to the innermost.
void checkComplete(const std::string& root, const listing& listed) {
  const cgroupPaths cgroups = cgroupPathsIn(root + "/proc/self/cgroup");
  const std::optional<std::string> mounts = readKernelFile(root + "/proc/self/mountinfo");
  if (!mounts || (!cgroups.v2 && !cgroups.v1)) return;
  for (std::string_view line : splitAt(*mounts, '\n')) {
    const std::optional<mountInfoLine> mount = parseMountInfoLine(line);
    if (!mount) continue;
    int version = 0;
    if (mount->fileSystemType == "cgroup2" && cgroups.v2) version = 2;
    if (mount->fileSystemType == "cgroup" && cgroups.v1 && hasItem(mount->superOptions, "memory")) {
      version = 1;
    }
    if (version == 0) continue;
    const std::vector<std::string>& cgroup = version == 2 ? *cgroups.v2 : *cgroups.v1;
    const std::optional<std::vector<std::string>> mountRoot = mountPathIn(mount->root);
    std::optional<std::vector<std::string>> directory = mountPathIn(mount->mountPoint);
    if (!mountRoot || !directory || mountRoot->size() > cgroup.size() ||
        !std::equal(mountRoot->begin(), mountRoot->end(), cgroup.begin())) {
      continue;
    }
    for (std::size_t i = mountRoot->size();; ++i) {
      const std::string path = joinedPath(*directory);
      if (listed.count({root + path, version}) == 0) {
        fail("below the bound, a directory not listed: v" + std::to_string(version) + " " + path);
      }
      if (i == cgroup.size()) break;
      directory->push_back(cgroup[i]);
    }
  }
}

void check(const std::string& root) {
  listing listed;
  const std::vector<cgroupDirectory> directories =
      memoryCgroupDirectories(root + "/proc/self/cgroup", root + "/proc/self/mountinfo");
  if (directories.size() > kMaxCgroupDirectories) fail("listed beyond the bound");
  // Each limit the listed directories' files give: its source and room, and
  // how many times it is due.
  std::map<std::pair<std::string, std::uint64_t>, int> due;
  for (const cgroupDirectory& d : directories) {
    if (!plainAbsolute(d.path)) fail("listed a path that leaves its root: " + d.path);
    if (d.version != 1 && d.version != 2) fail("listed an unknown version");
    if (!listed.emplace(root + d.path, d.version).second) fail("listed twice: " + d.path);
    if (const std::optional<expectedRoom> room = expectedFor(root + d.path, d.version)) {
      ++due[{room->words + root + d.path, room->room}];
    }
  }
  if (directories.size() < kMaxCgroupDirectories) checkComplete(root, listed);
  const std::string memAvailable = "MemAvailable in ";
  for (const memoryLimit& limit : memoryLimitsNow(root)) {
    if (limit.source.rfind(memAvailable, 0) == 0) {
      if (limit.source != memAvailable + root + "/proc/meminfo") fail("meminfo: " + limit.source);
      const std::optional<std::string> text = fileText(root + "/proc/meminfo");
      if (!text || meminfoBytes(*text, "MemAvailable") != limit.room) {
        fail("MemAvailable is not what meminfo says");
      }
      continue;
    }
    std::string words;
    for (const char* w : {kLimitWords, kHighWords, kHierarchicalWords}) {
      if (limit.source.rfind(w, 0) == 0) words = w;
    }
    if (words.empty()) fail("unknown source: " + limit.source);
    const std::string directory = limit.source.substr(words.size());
    if (directory.rfind(root, 0) != 0 || !plainAbsolute(directory.substr(root.size()))) {
      fail("a limit from outside the root: " + directory);
    }
    if (listed.count({directory, 1}) == 0 && listed.count({directory, 2}) == 0) {
      fail("a limit from a directory not listed: " + directory);
    }
    const auto owed = due.find({limit.source, limit.room});
    if (owed == due.end() || owed->second == 0) {
      fail("the files of " + directory + " do not give " + std::to_string(limit.room) + " by " +
           words);
    }
    --owed->second;
  }
  for (const auto& [limit, count] : due) {
    if (count != 0) fail("a limit the files give is missing: " + limit.first);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string root = scratch() + "/root";
  mkdir(root.c_str(), 0755);
  mkdir((root + "/proc").c_str(), 0755);
  mkdir((root + "/proc/self").c_str(), 0755);
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const char* const fixed[] = {"proc/meminfo", "proc/self/cgroup", "proc/self/mountinfo"};
  std::size_t record = 0;
  for (std::size_t start = 0; start <= input.size() && record < 64; ++record) {
    std::size_t end = input.find('\x1e', start);
    if (end == std::string_view::npos) end = input.size();
    const std::string_view text = input.substr(start, end - start);
    if (record < 3) {
      writeFile(root, fixed[record], text);
    } else if (const std::size_t split = text.find('\x1f'); split != std::string_view::npos) {
      writeFile(root, text.substr(0, split), text.substr(split + 1));
    }
    start = end + 1;
  }
  check(root);
  nftw(root.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
  return 0;
}

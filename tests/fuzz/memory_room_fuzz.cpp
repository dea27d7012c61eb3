// libFuzzer target for the memory check's readers: builds a system
// directory from the input and calls memoryLimitsNow(systemDir) on it.
//
// Input: records separated by 0x1e. The first three are the texts of
// proc/meminfo, proc/self/cgroup and proc/self/mountinfo below the system
// directory, where each of the mountinfo's first four 0x1a bytes stands
// for kMaxKernelLineBytes bytes of "l", to make a line over the bound;
// each further record is "<relative path>\x1f<text>", one more file below
// it, "<relative path>\x1d" followed by "d" or anything else, a symlink to
// a directory or to a limit file beside it, or "<relative path>\x1c", a
// FIFO. Beside the system directory lie files with limits in them, which
// no limit may come from.
//
// Checked: the limits are exactly, in order, those this target works out
// by its own walk, by the rule written out plainly. The mount outside the
// list is the unlisted parent of the first line at "/" whose parent is
// unlisted, and a line of another unlisted parent hangs from nothing;
// where no line at "/" has an unlisted parent, every unlisted parent is
// the mount outside. The process's base is in a directory of the mount
// outside where a line hangs from it at a point other than "/". For each
// version, of the mounts the kernel's path walk to their mount point ends
// in (every line scanned at every step), the shortest root, the last among
// equals; then every directory from that mount point down to the
// process's cgroup as far as the walk from that mount, level by level,
// ends in no line or in one of the version rooted at the cgroup path so
// far, as plain paths, each component checked with lstat to be a
// directory and no symlink, each limit file to be a regular file, v1
// levels left out above a use_hierarchy of 0, each room by its own
// arithmetic. Numbers, lines and fields are taken by the program's own
// rules (kernelText.h, parseMountInfoLine, and parseMountInfoHead for a
// line over kMaxKernelLineBytes), which have tables of their own: an
// oracle with a number rule of its own would disagree on inputs where the
// program is right.

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "file_text.h"
#include "fixture_files.h"
#include "limits/cgroupRoom.h"
#include "limits/kernelFile.h"
#include "limits/kernelText.h"
#include "limits/machineLimits.h"
#include "limits/mountInfo.h"

namespace {

using namespace spans;
using components = std::vector<std::string>;

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "memory_room_fuzz: %s\n", what.c_str());
  std::abort();
}

int removeEntry(const char* path, const struct stat*, int, struct FTW*) {
  std::remove(path);
  return 0;
}

// The scratch directory, made once and removed at exit. Never destroyed:
// the removal at exit still needs its path.
const std::string& scratch() {
  static const std::string* const base = [] {
    const char* tmp = std::getenv("TMPDIR");
    auto* pattern =
        new std::string(std::string(tmp != nullptr ? tmp : "/tmp") + "/spans-fuzz-XXXXXX");
    if (mkdtemp(pattern->data()) == nullptr) fail("no scratch directory");
    // Limits outside the system directory, at the places a path with "..", a relative
    // mount point or a symlink would reach.
    for (const std::string dir : {"", "outside/", "system../", "systemsys/"}) {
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

// A path of plain components below the system directory, or nothing: the target itself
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

// What lstat says: a regular file, a directory (neither through a
// symlink), or neither.
enum class kind { none, file, directory };

kind kindOf(const std::string& path) {
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0) return kind::none;
  if (S_ISREG(status.st_mode)) return kind::file;
  return S_ISDIR(status.st_mode) ? kind::directory : kind::none;
}

void makeEntry(const std::string& systemDir, std::string_view record) {
  const std::size_t split = record.find_first_of("\x1f\x1d\x1c");
  if (split == std::string_view::npos || !plainRelative(record.substr(0, split))) return;
  // A FIFO made before would hold a write up: each path is made once.
  struct stat status {};
  if (lstat((systemDir + "/" + std::string(record.substr(0, split))).c_str(), &status) == 0) return;
  const std::string entry =
      writeBelow(systemDir, record.substr(0, split), record.substr(split + 1));
  if (record[split] == '\x1f') return;
  std::remove(entry.c_str());
  if (record[split] == '\x1c') {
    mkfifo(entry.c_str(), 0600);
  } else {
    const bool directory = record.substr(split + 1) == "d";
    symlink((scratch() + (directory ? "/outside" : "/outside/memory.max")).c_str(), entry.c_str());
  }
}

std::optional<std::string> textOf(const std::string& path) {
  return kindOf(path) == kind::file ? fileText(path) : std::nullopt;
}

std::optional<std::uint64_t> numberIn(const std::string& path) {
  const std::optional<std::string> text = textOf(path);
  return text ? parseKernelNumber(*text) : std::nullopt;
}

// The room one directory leaves, by its version's files.
std::optional<memoryRoom> roomOf(const std::string& directory, int version) {
  const std::optional<std::string> stat = textOf(directory + "/memory.stat");
  const auto statNumber = [&](const char* key) -> std::optional<std::uint64_t> {
    if (!stat) return std::nullopt;
    return memoryStatNumber(*stat, key);
  };
  std::optional<std::uint64_t> first;
  std::optional<std::uint64_t> second;
  const char* secondWords;
  if (version == 2) {
    first = numberIn(directory + "/memory.max");
    second = numberIn(directory + "/memory.high");
    secondWords = "the cgroup memory.high of ";
  } else {
    first = numberIn(directory + "/memory.limit_in_bytes");
    second = statNumber("hierarchical_memory_limit");
    secondWords = "the cgroup hierarchical_memory_limit of ";
  }
  if (first && *first >= kNoLimitBytes) first.reset();
  if (second && *second >= kNoLimitBytes) second.reset();
  if (!first && !second) return std::nullopt;
  const bool firstCounts = first && (!second || *first <= *second);
  const std::uint64_t limit = firstCounts ? *first : *second;
  std::optional<std::uint64_t> usage =
      numberIn(directory + (version == 2 ? "/memory.current" : "/memory.usage_in_bytes"));
  if (!usage) return std::nullopt;
  const std::optional<std::uint64_t> cache =
      statNumber(version == 2 ? "inactive_file" : "total_inactive_file");
  if (cache) usage = *cache > *usage ? 0 : *usage - *cache;
  return memoryRoom{*usage > limit ? 0 : limit - *usage,
                    (firstCounts ? "the cgroup memory limit of " : secondWords) + directory};
}

// The cgroup paths the cgroup file gives: the last good "0::" line's and
// the last good memory controller line's (a hierarchy id of 1 or more), by
// version.
void cgroupPathsIn(const std::string& file, std::optional<components> (&paths)[3]) {
  const std::optional<std::string> text = textOf(file);
  if (!text) return;
  for (std::string_view line : splitAt(*text, '\n')) {
    const std::size_t first = line.find(':');
    if (first == std::string_view::npos) continue;
    const std::size_t second = line.find(':', first + 1);
    if (second == std::string_view::npos) continue;
    const std::string_view path = line.substr(second + 1);
    if (path.size() >= 4096) continue;
    std::optional<components> parts = absolutePathComponents(path);
    const std::optional<std::uint64_t> hierarchy = parseKernelDecimal(line.substr(0, first));
    if (!parts || !hierarchy) continue;
    const std::string_view controllers = line.substr(first + 1, second - first - 1);
    bool memory = false;
    for (std::string_view c : splitAt(controllers, ',')) memory = memory || c == "memory";
    if (*hierarchy == 0 && controllers.empty()) {
      paths[2] = std::move(parts);
    } else if (*hierarchy >= 1 && memory) {
      paths[1] = std::move(parts);
    }
  }
}

std::optional<components> mountPathIn(std::string_view field) {
  const std::optional<std::string> path = unescapeMountField(field);
  return path ? absolutePathComponents(*path) : std::nullopt;
}

bool startsWith(const components& whole, const components& part) {
  return part.size() <= whole.size() && std::equal(part.begin(), part.end(), whole.begin());
}

struct goodLine {
  std::uint64_t id;
  std::uint64_t parentId;
  int version;                     // 0: not a memory cgroup mount
  std::optional<components> root;  // nothing: no absolute path ("/..", "net:[1]")
  components point;
};

// What a mount hangs from: a listed line, the mount outside the list, or
// nothing (a stray line, of an unlisted parent not the mount outside's).
enum class hangsFrom { line, outside, nowhere };

struct hanging {
  hangsFrom from;
  std::size_t line;  // where from a line
  bool operator==(const hanging& other) const {
    return from == other.from && (from != hangsFrom::line || line == other.line);
  }
};

const hanging kOutside{hangsFrom::outside, 0};

// The line whose id is line i's parent id, but itself.
std::optional<std::size_t> parentLine(const std::vector<goodLine>& lines, std::size_t i) {
  for (std::size_t j = 0; j < lines.size(); ++j) {
    if (j != i && lines[j].id == lines[i].parentId) return j;
  }
  return std::nullopt;
}

// What each line hangs from. The mount outside is the unlisted parent of
// the first line at "/" whose parent is unlisted; where there is none,
// every unlisted parent is.
std::vector<hanging> hangingOf(const std::vector<goodLine>& lines) {
  std::optional<std::uint64_t> outsideId;
  for (std::size_t i = 0; i < lines.size() && !outsideId; ++i) {
    if (!parentLine(lines, i) && lines[i].point.empty()) outsideId = lines[i].parentId;
  }
  std::vector<hanging> hangs;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (const std::optional<std::size_t> parent = parentLine(lines, i)) {
      hangs.push_back({hangsFrom::line, *parent});
    } else if (!outsideId || lines[i].parentId == *outsideId) {
      hangs.push_back(kOutside);
    } else {
      hangs.push_back({hangsFrom::nowhere, 0});
    }
  }
  return hangs;
}

// The kernel's walk, plainly: in `at`, at each prefix of `path`, into the
// last listed line that hangs from where the walk is and is mounted
// there, as long as there is one. The line it ends in; nothing while still
// outside. `from` is where the walk starts, at the prefix of that many
// components. baseOutside: the process's base is a directory of the mount
// outside.
std::optional<std::size_t> walkTo(const std::vector<goodLine>& lines,
                                  const std::vector<hanging>& hangs, hanging at, std::size_t from,
                                  const components& path, bool baseOutside) {
  std::optional<std::size_t> in;
  for (std::size_t depth = from; depth <= path.size(); ++depth) {
    const components prefix(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(depth));
    // From outside at "/" the walk steps once, into the base mount, or not
    // at all where the base is outside: it follows no mount stacked on the
    // base, as it looks no component up.
    const bool intoBase = depth == 0 && at == kOutside;
    if (intoBase && baseOutside) continue;
    for (bool moved = true; moved;) {
      moved = false;
      std::optional<std::size_t> next;
      for (std::size_t j = 0; j < lines.size(); ++j) {
        if (lines[j].point == prefix && hangs[j] == at) next = j;
      }
      if (next) {
        in = next;
        at = {hangsFrom::line, *next};
        moved = !intoBase;
      }
    }
  }
  return in;
}

std::vector<memoryRoom> expectedLimits(const std::string& systemDir) {
  std::vector<memoryRoom> limits;
  if (const std::optional<std::string> meminfo = textOf(systemDir + "/proc/meminfo")) {
    if (const std::optional<std::uint64_t> bytes = meminfoBytes(*meminfo, "MemAvailable")) {
      limits.push_back({*bytes, "MemAvailable in " + systemDir + "/proc/meminfo"});
    }
  }
  std::optional<components> cgroups[3];
  cgroupPathsIn(systemDir + "/proc/self/cgroup", cgroups);
  const std::optional<std::string> mounts = textOf(systemDir + "/proc/self/mountinfo");
  if (!mounts || (!cgroups[1] && !cgroups[2])) return limits;
  std::vector<goodLine> lines;
  for (std::string_view text : splitAt(*mounts, '\n')) {
    const std::optional<mountInfoLine> m =
        text.size() > kMaxKernelLineBytes ? parseMountInfoHead(text.substr(0, kMaxKernelLineBytes))
                                          : parseMountInfoLine(text);
    if (!m) continue;
    const std::optional<std::string> mountRoot = unescapeMountField(m->root);
    std::optional<components> point = mountPathIn(m->mountPoint);
    if (!mountRoot || !point) continue;
    bool seen = false;
    for (const goodLine& earlier : lines) seen = seen || earlier.id == m->mountId;
    if (seen) continue;
    int version = 0;
    if (m->fileSystemType == "cgroup2") version = 2;
    for (std::string_view option : splitAt(m->superOptions, ',')) {
      if (m->fileSystemType == "cgroup" && option == "memory") version = 1;
    }
    lines.push_back(
        {m->mountId, m->parentId, version, absolutePathComponents(*mountRoot), std::move(*point)});
  }
  // Each version's mount, by line, or lines.size() for none: of the lines
  // a walk from outside to their mount point ends in, the shortest root.
  // The base is outside where a line hangs from outside at a point other
  // than "/": a base mount would hide that point.
  const std::vector<hanging> hangs = hangingOf(lines);
  bool baseOutside = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    baseOutside = baseOutside || (hangs[i] == kOutside && !lines[i].point.empty());
  }
  std::vector<std::pair<std::size_t, int>> chosen;
  for (int version = 1; version <= 2; ++version) {
    std::size_t best = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].version != version || !cgroups[version] || !lines[i].root ||
          !startsWith(*cgroups[version], *lines[i].root)) {
        continue;
      }
      const bool shown = walkTo(lines, hangs, kOutside, 0, lines[i].point, baseOutside) == i;
      if (shown && (best == lines.size() || lines[i].root->size() <= lines[best].root->size())) {
        best = i;
      }
    }
    if (best != lines.size()) chosen.push_back({best, version});
  }
  std::sort(chosen.begin(), chosen.end());
  for (const auto& [line, version] : chosen) {
    // The mount point, then one level for each component of the cgroup
    // path below the mount's root, as far as each is a directory and the
    // walk from the mount stays in it.
    const components& point = lines[line].point;
    const components below(
        cgroups[version]->begin() + static_cast<std::ptrdiff_t>(lines[line].root->size()),
        cgroups[version]->end());
    components whole = point;
    whole.insert(whole.end(), below.begin(), below.end());
    // A line the walk ends in at a level shows the same cgroup there where
    // it is of the version and rooted at the cgroup path so far: the walk
    // goes on in it.
    std::size_t shown = 0;
    for (std::size_t in = line; shown < below.size(); ++shown) {
      const auto depth = static_cast<std::ptrdiff_t>(point.size() + shown + 1);
      const std::optional<std::size_t> ends =
          walkTo(lines, hangs, {hangsFrom::line, in}, point.size() + shown + 1,
                 components(whole.begin(), whole.begin() + depth), baseOutside);
      if (!ends) continue;
      const components soFar(cgroups[version]->begin(),
                             cgroups[version]->begin() +
                                 static_cast<std::ptrdiff_t>(lines[line].root->size() + shown + 1));
      if (lines[*ends].version != version || lines[*ends].root != soFar) break;
      in = *ends;
    }
    std::string path = systemDir;
    bool open = kindOf(systemDir) == kind::directory;
    for (const std::string& c : point) {
      path += "/" + c;
      open = open && kindOf(path) == kind::directory;
    }
    if (point.empty()) path += "/";
    std::vector<std::string> levels;
    for (std::size_t i = 0; open; ++i) {
      levels.push_back(path);
      if (i == shown) break;
      path += (path.back() == '/' ? "" : "/") + below[i];
      open = kindOf(path) == kind::directory;
    }
    // The process, in the innermost level, is charged to a level when that
    // level and every one between charge their children (v1).
    std::vector<memoryRoom> rooms;
    for (std::size_t k = levels.size(); k-- > 0;) {
      bool charged = true;
      for (std::size_t j = k; j < levels.size() && j < below.size(); ++j) {
        charged = charged && !(version == 1 &&
                               numberIn(levels[j] + "/memory.use_hierarchy") == std::uint64_t{0});
      }
      if (!charged) continue;
      if (std::optional<memoryRoom> room = roomOf(levels[k], version)) rooms.push_back(*room);
    }
    limits.insert(limits.end(), rooms.begin(), rooms.end());
  }
  return limits;
}

void check(const std::string& systemDir) {
  const std::vector<memoryRoom> got = memoryLimitsNow(systemDir);
  const std::vector<memoryRoom> expected = expectedLimits(systemDir);
  for (const memoryRoom& limit : got) {
    const std::size_t at = limit.name.find(systemDir);
    if (at == std::string::npos || limit.name.find("/..", at) != std::string::npos) {
      fail("a limit from outside the systemDir: " + limit.name);
    }
  }
  for (std::size_t i = 0; i < std::max(got.size(), expected.size()); ++i) {
    const std::string gotText =
        i < got.size() ? std::to_string(got[i].room) + " " + got[i].name : "nothing";
    const std::string expectedText =
        i < expected.size() ? std::to_string(expected[i].room) + " " + expected[i].name : "nothing";
    if (gotText != expectedText) {
      fail("limit " + std::to_string(i) + ": " + gotText + ", where the files give " +
           expectedText);
    }
  }
}

// The mountinfo text with each of its first four 0x1a bytes made
// kMaxKernelLineBytes bytes of "l": inputs stay small, and lines over the
// bound are a byte away.
std::string withLongLines(std::string_view text) {
  std::string out;
  int made = 0;
  for (const char c : text) {
    if (c == '\x1a' && made < 4) {
      out.append(kMaxKernelLineBytes, 'l');
      ++made;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string systemDir = scratch() + "/system";
  mkdir(systemDir.c_str(), 0755);
  mkdir((systemDir + "/proc").c_str(), 0755);
  mkdir((systemDir + "/proc/self").c_str(), 0755);
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const char* const fixed[] = {"proc/meminfo", "proc/self/cgroup", "proc/self/mountinfo"};
  std::size_t record = 0;
  for (std::size_t start = 0; start <= input.size() && record < 64; ++record) {
    std::size_t end = input.find('\x1e', start);
    if (end == std::string_view::npos) end = input.size();
    const std::string_view text = input.substr(start, end - start);
    if (record == 2) {
      writeBelow(systemDir, fixed[record], withLongLines(text));
    } else if (record < 3) {
      writeBelow(systemDir, fixed[record], text);
    } else {
      makeEntry(systemDir, text);
    }
    start = end + 1;
  }
  check(systemDir);
  nftw(systemDir.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
  return 0;
}

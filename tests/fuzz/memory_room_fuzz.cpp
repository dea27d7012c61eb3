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
// empty component, trailing "/" or NUL) and listed once; every limit names
// a file or directory below the root, and that file holds the number the
// limit says, by this target's own reading.

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "memory/memoryRoom.h"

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
    for (const char* dir : {"", "/outside", "/root..", "/rootsys"}) {
      const std::string d = *pattern + dir;
      mkdir(d.c_str(), 0755);
      std::ofstream(d + "/memory.max") << "4096\n";
      std::ofstream(d + "/memory.current") << "0\n";
      std::ofstream(d + "/memory.limit_in_bytes") << "4096\n";
      std::ofstream(d + "/memory.usage_in_bytes") << "0\n";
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
  if (!plainRelative(relative)) return;
  const std::string path = root + "/" + std::string(relative);
  for (std::size_t slash = path.find('/', root.size() + 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    mkdir(path.substr(0, slash).c_str(), 0755);
  }
  std::ofstream(path, std::ios::binary)
      .write(text.data(), static_cast<std::streamsize>(text.size()));
}

std::optional<std::string> slurp(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Digits, then only blanks: this target's own reading of a number file.
std::optional<std::uint64_t> numberIn(const std::string& path) {
  const std::optional<std::string> text = slurp(path);
  if (!text) return std::nullopt;
  std::uint64_t value = 0;
  std::size_t i = 0;
  for (; i < text->size() && (*text)[i] >= '0' && (*text)[i] <= '9'; ++i) {
    if (i >= 19) return std::nullopt;  // 20 digits may not fit: not a limit anyone writes
    value = value * 10 + static_cast<std::uint64_t>((*text)[i] - '0');
  }
  if (i == 0) return std::nullopt;
  for (; i < text->size(); ++i) {
    const char c = (*text)[i];
    if (c != ' ' && c != '\t' && c != '\n') return std::nullopt;
  }
  return value;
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

// Room under a directory by one version's pair of files, as the reader
// would give it.
std::optional<std::uint64_t> roomBy(const std::string& directory, const char* limitFile,
                                    const char* usageFile) {
  const auto limit = numberIn(directory + "/" + limitFile);
  const auto usage = numberIn(directory + "/" + usageFile);
  if (!limit || !usage || *limit >= (std::uint64_t{1} << 60)) return std::nullopt;
  return *usage >= *limit ? 0 : *limit - *usage;
}

void check(const std::string& root) {
  std::set<std::string> seen;
  for (const cgroupDirectory& d :
       memoryCgroupDirectories(root + "/proc/self/cgroup", root + "/proc/self/mountinfo")) {
    if (!plainAbsolute(d.path)) fail("listed a path that leaves its root: " + d.path);
    if (d.version != 1 && d.version != 2) fail("listed an unknown version");
    if (!seen.insert(d.path).second) fail("listed twice: " + d.path);
  }
  const std::string memAvailable = "MemAvailable in ";
  const std::string cgroupLimit = "the cgroup memory limit of ";
  for (const memoryLimit& limit : memoryLimitsNow(root)) {
    if (limit.source.rfind(memAvailable, 0) == 0) {
      if (limit.source != memAvailable + root + "/proc/meminfo") fail("meminfo: " + limit.source);
      // The first MemAvailable line, by this target's own reading.
      const std::optional<std::string> text = slurp(root + "/proc/meminfo");
      std::istringstream lines(text.value_or(""));
      std::optional<std::uint64_t> kib;
      for (std::string line; !kib && std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string name;
        std::string unit;
        std::uint64_t value = 0;
        if (fields >> name && name == "MemAvailable:") {
          if (!(fields >> value >> unit) || unit != "kB") fail("a malformed MemAvailable line");
          kib = value;
        }
      }
      if (!kib || *kib * 1024 != limit.room) fail("MemAvailable is not what meminfo says");
      continue;
    }
    if (limit.source.rfind(cgroupLimit, 0) != 0) fail("unknown source: " + limit.source);
    const std::string directory = limit.source.substr(cgroupLimit.size());
    if (directory.rfind(root, 0) != 0 || !plainAbsolute(directory.substr(root.size()))) {
      fail("a limit from outside the root: " + directory);
    }
    if (roomBy(directory, "memory.max", "memory.current") != limit.room &&
        roomBy(directory, "memory.limit_in_bytes", "memory.usage_in_bytes") != limit.room) {
      fail("no files in " + directory + " give " + std::to_string(limit.room));
    }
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

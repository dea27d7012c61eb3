#pragma once

#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "posix_files.h"

// Writes `text` (any bytes) to root + "/" + relative, making every
// directory between as needed, and gives that path. `relative` must not
// leave `root` (no ".." or leading "/"); the caller makes sure. A file that
// cannot be written is left out, as a missing file the readers must cope
// with.
inline std::string writeBelow(const std::string& root, std::string_view relative,
                              std::string_view text) {
  const std::string path = root + "/" + std::string(relative);
  for (std::size_t slash = path.find('/', root.size() + 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    mkdir(path.substr(0, slash).c_str(), 0755);
  }
  std::ofstream(path, std::ios::binary)
      .write(text.data(), static_cast<std::streamsize>(text.size()));
  return path;
}

// A fresh directory /tmp/<prefix>-XXXXXX for fixture files, removed with
// everything in it when the record goes. `path` is empty where none could be
// made (no POSIX file calls here, or /tmp is full); the caller then skips
// or fails.
struct scratchDirectory {
  explicit scratchDirectory(const std::string& prefix) {
    std::string pattern = "/tmp/" + prefix + "-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) path = pattern;
  }
  ~scratchDirectory() {
    if (!path.empty()) std::system(("rm -rf '" + path + "'").c_str());
  }
  scratchDirectory(const scratchDirectory&) = delete;
  scratchDirectory& operator=(const scratchDirectory&) = delete;
  std::string path;
};

#pragma once

#include <unistd.h>

#include <cstdio>
#include <string>

// What has reached the file behind fd, read from its start without moving
// its offset: what sits in a stream's buffer does not count.
inline std::string flushedText(int fd) {
  std::string text;
  char chunk[256];
  off_t offset = 0;
  for (ssize_t got; (got = pread(fd, chunk, sizeof chunk, offset)) > 0; offset += got) {
    text.append(chunk, static_cast<std::size_t>(got));
  }
  return text;
}

inline std::string flushedText(std::FILE* file) { return flushedText(fileno(file)); }

#pragma once

#include <cstdio>
#include <string>

#if __has_include(<unistd.h>)
#include <unistd.h>
#endif
#if !defined(_POSIX_VERSION)
#include <io.h>
#endif

// What has reached the file behind fd, read from its start without moving
// its offset: what sits in a stream's buffer does not count.
inline std::string flushedText(int fd) {
  std::string text;
  char chunk[256];
#if defined(_POSIX_VERSION)
  off_t offset = 0;
  for (ssize_t got; (got = pread(fd, chunk, sizeof chunk, offset)) > 0; offset += got) {
    text.append(chunk, static_cast<std::size_t>(got));
  }
#else
  // No pread: read from the start, then put the offset back.
  const long long offset = _lseeki64(fd, 0, SEEK_CUR);
  if (offset < 0 || _lseeki64(fd, 0, SEEK_SET) < 0) return text;
  for (int got; (got = _read(fd, chunk, sizeof chunk)) > 0;) {
    text.append(chunk, static_cast<std::size_t>(got));
  }
  (void)_lseeki64(fd, offset, SEEK_SET);
#endif
  return text;
}

inline std::string flushedText(std::FILE* file) { return flushedText(fileno(file)); }

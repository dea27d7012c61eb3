#pragma once

// The POSIX calls the reader tests build fixture trees with: mkdtemp,
// mkdir with a mode, mkfifo and symlink.
#if __has_include(<unistd.h>)
#include <unistd.h>
#endif

#if defined(_POSIX_VERSION)
#include <sys/stat.h>

// Why the fixture trees cannot be built here, or nullptr. For GTEST_SKIP.
inline const char* posixFilesUnsupported() { return nullptr; }
#else
#include <cerrno>

inline const char* posixFilesUnsupported() {
  return "no POSIX file calls here (mkdtemp, mkfifo, symlink), and nothing for the readers to "
         "read: readKernelFile gives nothing where there is no /proc";
}
// Stand-ins that only let the tests compile: each fails, and none is
// reached, as the fixtures skip first.
inline char* mkdtemp(char*) {
  errno = ENOSYS;
  return nullptr;
}
inline int mkdir(const char*, int) {
  errno = ENOSYS;
  return -1;
}
inline int mkfifo(const char*, int) {
  errno = ENOSYS;
  return -1;
}
inline int symlink(const char*, const char*) {
  errno = ENOSYS;
  return -1;
}
#endif

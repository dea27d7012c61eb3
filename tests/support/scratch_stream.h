#pragma once

#include <cstdio>

#if defined(_WIN32)
#include <windows.h>
#endif

// A scratch file open for update, removed when closed; nullptr when none
// can be made. std::tmpfile on POSIX systems. Under the Microsoft runtime
// (and wine's) tmpfile picks names that test processes running side by
// side can both pick, so that one of them gets nullptr; there the name
// comes from GetTempFileName, which creates the file only where it did not
// exist, and "D" removes it on close.
inline std::FILE* scratchStream() {
#if defined(_WIN32)
  char folder[MAX_PATH + 1];
  char name[MAX_PATH + 1];
  const DWORD length = GetTempPathA(sizeof folder, folder);
  if (length == 0 || length > sizeof folder) return nullptr;
  if (GetTempFileNameA(folder, "spn", 0, name) == 0) return nullptr;
  std::FILE* const file = std::fopen(name, "w+bD");
  if (file == nullptr) std::remove(name);
  return file;
#else
  return std::tmpfile();
#endif
}

#pragma once

// The POSIX calls the reader tests build fixture trees with: mkdtemp,
// mkdir with a mode, mkfifo and symlink. Those tests, like the readers,
// are built for POSIX systems alone.
#include <sys/stat.h>
#include <unistd.h>

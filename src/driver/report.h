#pragma once

#include <cstdio>

namespace spans {

// Writes one report line, `format` filled with `seconds`, to out and
// flushes it, so each line is visible as its phase ends, even through a
// pipe. Returns 0 when the line reached out (the write, the flush and the
// stream's error flag all say so), and otherwise the system's error number
// for why not (EIO where the stream gave none): a full disk,
// /dev/full, a closed terminal. On POSIX systems a closed pipe raises
// SIGPIPE first, as for any filter; Windows has no SIGPIPE, and there it is
// a failed write. Cost: one formatted write and one flush.
int reportPhase(std::FILE* out, const char* format, double seconds);

}  // namespace spans

#pragma once

#include <cstdio>

// Writes one report line, `format` filled with `seconds`, to out and
// flushes it, so each line is visible as its phase ends, even through a
// pipe. When the write or the flush fails (a full disk, /dev/full, a closed
// terminal) the report is lost, and a run that went on would report success:
// prints "temperature-spans: cannot write the report: <system's reason>" as
// one line on standard error and ends the process with status 1. A closed
// pipe raises SIGPIPE first, as for any Unix filter. Cost: one formatted
// write and one flush.
void reportPhase(std::FILE* out, const char* format, double seconds);

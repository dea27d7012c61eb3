#include "driver/report.h"

#include <cerrno>

namespace spans {

int reportPhase(std::FILE* out, const char* format, double seconds) {
  errno = 0;
  // The stream's error flag too: on a stream without a buffer yet, the
  // Microsoft C runtime's fprintf writes through a temporary one and returns
  // the count even when that write fails.
  if (std::fprintf(out, format, seconds) >= 0 && std::fflush(out) == 0 && !std::ferror(out)) {
    return 0;
  }
  return errno != 0 ? errno : EIO;
}

}  // namespace spans

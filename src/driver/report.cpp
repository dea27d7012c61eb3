#include "driver/report.h"

#include <cerrno>

int reportPhase(std::FILE* out, const char* format, double seconds) {
  errno = 0;
  if (std::fprintf(out, format, seconds) >= 0 && std::fflush(out) == 0) {
    return 0;
  }
  return errno != 0 ? errno : EIO;
}

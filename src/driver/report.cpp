#include "driver/report.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

void reportPhase(std::FILE* out, const char* format, double seconds) {
  errno = 0;
  const bool written = std::fprintf(out, format, seconds) >= 0 && std::fflush(out) == 0;
  if (written) {
    return;
  }
  const int reason = errno != 0 ? errno : EIO;
  std::fprintf(stderr, "temperature-spans: cannot write the report: %s\n", std::strerror(reason));
  std::exit(1);
}

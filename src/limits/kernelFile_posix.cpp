#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "limits/kernelFile.h"

std::optional<std::string> readKernelFile(const std::string& path) {
  if (path.find('\0') != std::string::npos) {
    return std::nullopt;
  }
  // O_NONBLOCK: opening a FIFO would otherwise wait for a writer.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    return std::nullopt;
  }
  std::optional<std::string> text(std::in_place);
  char chunk[4096];
  for (;;) {
    const ssize_t got = read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    // A directory fails here; a device that never ends stops at the cap.
    if (got < 0 || text->size() + static_cast<std::size_t>(got) > kMaxKernelFileBytes) {
      text.reset();
      break;
    }
    if (got == 0) break;
    text->append(chunk, static_cast<std::size_t>(got));
  }
  close(fd);
  return text;
}

/*
 * Reads files through POSIX descriptors, whole or line by line, and descends directories by
 * descriptor. File opens pass through openRegular, which hands on only regular files, and every
 * read goes through readSome. kernelDirectory opens each subdirectory and file relative to the
 * descriptor it holds, so a step does not resolve the full path again.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "limits/kernelFile.h"

namespace spans {

namespace {

// A path with a NUL would open another file than the one asked for.
int openIn(int at, const std::string& path, int flags) {
  if (path.find('\0') != std::string::npos) return -1;
  return openat(at, path.c_str(), O_RDONLY | O_CLOEXEC | flags);
}

// O_NONBLOCK: opening a FIFO would otherwise wait for a writer.
int openRegular(int at, const std::string& path, int flags) {
  const int fd = openIn(at, path, O_NOCTTY | O_NONBLOCK | flags);
  struct stat status {};
  // The type is checked on the open descriptor, so it is the type of the very file that will be
  // read, even if the path changes meanwhile.
  if (fd >= 0 && (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))) {
    close(fd);
    return -1;
  }
  return fd;
}

// Retries a read that a signal interrupted, so callers see only data, 0 at the end, or a real
// error.
ssize_t readSome(int fd, char* into, std::size_t size) {
  ssize_t got;
  do got = read(fd, into, size);
  while (got < 0 && errno == EINTR);
  return got;
}

// Takes over fd and closes it; a negative fd, from a failed open, gives nothing.
std::optional<std::string> wholeText(int fd) {
  if (fd < 0) return std::nullopt;
  std::optional<std::string> text(std::in_place);
  char chunk[4096];
  for (ssize_t got; (got = readSome(fd, chunk, sizeof chunk)) != 0;) {
    // The sign is tested before the cast, which would turn -1 into a huge size. A file of exactly
    // kMaxKernelFileBytes is kept; one byte more drops the whole text.
    if (got < 0 || text->size() + static_cast<std::size_t>(got) > kMaxKernelFileBytes) {
      text.reset();
      break;
    }
    text->append(chunk, static_cast<std::size_t>(got));
  }
  close(fd);
  return text;
}

}  // namespace

std::optional<std::string> readKernelFile(const std::string& path) {
  return wholeText(openRegular(AT_FDCWD, path, 0));
}

bool readKernelLines(const std::string& path,
                     const std::function<void(std::string_view line, bool cut)>& onLine) {
  const int fd = openRegular(AT_FDCWD, path, 0);
  if (fd < 0) return false;
  std::string line;
  bool cut = false;  // the line passed the bound: the rest up to its end is dropped
  char chunk[1 << 14];
  ssize_t got;
  while ((got = readSome(fd, chunk, sizeof chunk)) > 0) {
    std::string_view rest(chunk, static_cast<std::size_t>(got));
    for (std::size_t end; !rest.empty(); rest.remove_prefix(end + 1)) {
      end = rest.find('\n');
      const std::string_view piece = rest.substr(0, end);
      // The line never outgrows the bound, so this cannot wrap. With 6 bytes of room, a piece of
      // 10 adds its first 6 and sets cut, which then holds until the newline.
      const std::size_t room = kMaxKernelLineBytes - line.size();
      cut = cut || piece.size() > room;
      line.append(piece.substr(0, std::min(piece.size(), room)));
      // No newline left in this chunk: the piece stays in line, and the next chunk continues it.
      if (end == std::string_view::npos) break;
      onLine(line, cut);
      line.clear();
      cut = false;
    }
  }
  close(fd);
  // Hands over a last line without a newline, but only at a true end of file. After a read error
  // the unfinished line is withheld.
  if (got == 0 && (cut || !line.empty())) onLine(line, cut);
  return got == 0;
}

kernelDirectory::kernelDirectory(const std::string& path)
    : fd_(openIn(AT_FDCWD, path.empty() ? "/" : path, O_DIRECTORY)) {}

kernelDirectory::~kernelDirectory() {
  if (fd_ >= 0) close(fd_);
}

void kernelDirectory::enter(const std::string& component) {
  const bool plain =
      !component.empty() && component != ".." && component.find('/') == std::string::npos;
  // The subdirectory is opened relative to fd_, so this must precede the close. O_NOFOLLOW covers
  // only the last path component, hence the refusal of "/". After one failure fd_ stays -1 through
  // all later calls.
  const int sub = plain && fd_ >= 0 ? openIn(fd_, component, O_DIRECTORY | O_NOFOLLOW) : -1;
  if (fd_ >= 0) close(fd_);
  fd_ = sub;
}

std::optional<std::string> kernelDirectory::read(const char* file) const {
  return fd_ >= 0 ? wholeText(openRegular(fd_, file, O_NOFOLLOW)) : std::nullopt;
}

}  // namespace spans

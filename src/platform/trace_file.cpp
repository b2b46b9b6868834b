#include "platform/trace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ardvane {

namespace {

// What stands at name, when it is not a file to write: the reason in words, or "".
std::string NotAFile(const std::string& name) {
  struct stat status {};
  if (::lstat(name.c_str(), &status) != 0 || S_ISREG(status.st_mode)) return "";
  if (S_ISLNK(status.st_mode)) return "it is a symbolic link";
  if (S_ISDIR(status.st_mode)) return "it is a directory";
  return "it is not a regular file";
}

}  // namespace

TraceFile::~TraceFile() {
  if (owned_) ::close(fd_);
}

std::string TraceFile::Open(const std::string& name) {
  if (name == "-") {
    fd_ = STDERR_FILENO;
    return "";
  }
  // O_NONBLOCK: a FIFO without a reader is refused at once instead of waiting for one; a
  // regular file does not heed it.
  fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd_ < 0) {
    const int open_errno = errno;
    const std::string reason = NotAFile(name);
    return reason.empty() ? std::strerror(open_errno) : reason;
  }
  owned_ = true;
  struct stat status {};
  if (::fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode)) return "it is not a regular file";
  if (::ftruncate(fd_, 0) != 0) return std::strerror(errno);
  return "";
}

bool TraceFile::Append(std::string_view lines) {
  std::size_t written = 0;
  while (written < lines.size()) {
    const ssize_t n = ::write(fd_, lines.data() + written, lines.size() - written);
    if (n > 0) {
      written += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    error_ = std::strerror(n < 0 ? errno : EIO);
    if (owned_ && written > 0) {
      // Back to the end of the last whole line.
      const off_t end = ::lseek(fd_, 0, SEEK_CUR) - static_cast<off_t>(written);
      if (::ftruncate(fd_, end) == 0) ::lseek(fd_, end, SEEK_SET);
    }
    return false;
  }
  return true;
}

bool TraceFile::HasRoom(std::size_t bytes) const {
  struct statvfs disk {};
  if (!owned_ || ::fstatvfs(fd_, &disk) != 0) return true;
  return static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize >= bytes;
}

}  // namespace ardvane

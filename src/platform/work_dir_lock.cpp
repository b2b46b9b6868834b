#include "platform/work_dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace ardvane {

namespace {

constexpr char kLockFileName[] = "ardv2.lock";
// A process id is a handful of digits; the file holds nothing else.
constexpr std::size_t kMaxHolderText = 32;

// The process id written in the lock file, or "" when it holds none.
std::string Holder(int fd) {
  char text[kMaxHolderText] = {};
  const ssize_t count = ::pread(fd, text, sizeof text - 1, 0);
  std::string holder;
  for (ssize_t i = 0; i < count && text[i] >= '0' && text[i] <= '9'; ++i) holder += text[i];
  return holder;
}

}  // namespace

WorkDirLock::~WorkDirLock() {
  if (fd_ >= 0) ::close(fd_);
}

std::string WorkDirLock::Acquire(const std::string& directory) {
  const std::string path = (std::filesystem::path(directory) / kLockFileName).string();
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  // A lock file the meter may not write is locked all the same; a directory it may not write
  // in at all runs unlocked, and start-up reports its files.
  if (fd < 0 && (errno == EACCES || errno == EROFS)) {
    fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return "";
  }
  if (fd < 0) return "Cannot open the lock file " + path + ": " + std::strerror(errno);
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const std::string holder = Holder(fd);
    ::close(fd);
    return "The working directory " + directory + " is in use by another Ardvane" +
           (holder.empty() ? std::string() : " (process " + holder + ")") +
           ". One meter works in a directory at a time.";
  }
  // Without the holder's name (a read-only lock file) the lock holds all the same.
  const std::string pid = std::to_string(::getpid()) + "\n";
  [[maybe_unused]] const bool named =
      ::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) > 0;
  fd_ = fd;
  return "";
}

}  // namespace ardvane

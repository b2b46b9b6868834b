#ifndef ARDVANE_PLATFORM_WORK_DIR_LOCK_H_
#define ARDVANE_PLATFORM_WORK_DIR_LOCK_H_

#include <string>

namespace ardvane {

// Holds a working directory for one meter: an advisory lock (flock) on the file "ardv2.lock"
// in it, which also names the holder's process id. The system drops the lock when the process
// ends, however it ends, so a crashed meter never leaves a stale lock.
class WorkDirLock {
 public:
  WorkDirLock() = default;
  ~WorkDirLock();
  WorkDirLock(const WorkDirLock&) = delete;
  WorkDirLock& operator=(const WorkDirLock&) = delete;

  // Takes the directory. Returns "" when it is held now, else the reason it is not: another
  // process holds it (named with its process id) or the lock file cannot be opened.
  std::string Acquire(const std::string& directory);

 private:
  int fd_ = -1;
};

}  // namespace ardvane

#endif  // ARDVANE_PLATFORM_WORK_DIR_LOCK_H_

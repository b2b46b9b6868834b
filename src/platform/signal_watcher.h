#ifndef ARDVANE_PLATFORM_SIGNAL_WATCHER_H_
#define ARDVANE_PLATFORM_SIGNAL_WATCHER_H_

#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace ardvane {

// Turns SIGINT and SIGTERM into a call on the event thread (through a self-pipe), so the
// headless program can close its port and end normally. One watcher at a time.
class SignalWatcher {
 public:
  explicit SignalWatcher(std::function<void()> on_signal);
  ~SignalWatcher();
  SignalWatcher(const SignalWatcher&) = delete;
  SignalWatcher& operator=(const SignalWatcher&) = delete;

 private:
  int fds_[2] = {-1, -1};
  std::unique_ptr<QSocketNotifier> notifier_;
  std::function<void()> on_signal_;
};

}  // namespace ardvane

#endif  // ARDVANE_PLATFORM_SIGNAL_WATCHER_H_

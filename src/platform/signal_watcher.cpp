/*
 * Forwards SIGINT and SIGTERM to the event thread. The handler writes the signal number as one
 * byte to one end of a socket pair. A read notifier on the other end drains that byte and calls
 * on_signal. The write end sits in a file-scope variable because a signal handler gets no object.
 */
#include "platform/signal_watcher.h"

#include <sys/socket.h>
#include <unistd.h>

#include <csignal>

namespace ardvane {

namespace {

int write_fd = -1;

void OnSignal(int signal_number) {
  const char byte = static_cast<char>(signal_number);
  // write_fd at -1 means no watcher exists, so a signal arriving then writes nothing.
  if (write_fd >= 0) (void)!write(write_fd, &byte, 1);
}

void Handle(int signal_number, void (*handler)(int)) {
  struct sigaction action = {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // SA_RESTART makes system calls interrupted by the signal resume rather than fail with EINTR.
  action.sa_flags = SA_RESTART;
  sigaction(signal_number, &action, nullptr);
}

}  // namespace

SignalWatcher::SignalWatcher(std::function<void()> on_signal) : on_signal_(std::move(on_signal)) {
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds_) != 0) return;
  write_fd = fds_[0];
  notifier_ = std::make_unique<QSocketNotifier>(fds_[1], QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
    char byte = 0;
    (void)!read(fds_[1], &byte, 1);
    on_signal_();
  });
  Handle(SIGINT, OnSignal);
  Handle(SIGTERM, OnSignal);
}

SignalWatcher::~SignalWatcher() {
  Handle(SIGINT, SIG_DFL);
  Handle(SIGTERM, SIG_DFL);
  // The default handlers come back and write_fd is cleared before the descriptors close, so a late
  // signal cannot write to a closed descriptor.
  write_fd = -1;
  notifier_.reset();
  for (int fd : fds_) {
    if (fd >= 0) close(fd);
  }
}

}  // namespace ardvane

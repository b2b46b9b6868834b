/*
 * Keeps bytes bound for a socket in one string. Queue appends them and enables the write notifier.
 * The notifier calls Flush once the socket can take more. Flush sends until the socket would
 * block, then erases what went out. The notifier stays enabled only while bytes wait, and broken_
 * or stopped_ ends all sending.
 */
#include "platform/socket_outbox.h"

#include <sys/socket.h>

#include <cerrno>

namespace ardvane {

SocketOutbox::SocketOutbox(int fd, std::function<void()> on_empty)
    : fd_(fd), writer_(fd, QSocketNotifier::Write), on_empty_(std::move(on_empty)) {
  writer_.setEnabled(false);
  QObject::connect(&writer_, &QSocketNotifier::activated, [this] {
    Flush();
    // This also runs after a failed send, because Flush then empties the queue.
    if (Empty() && on_empty_) on_empty_();
  });
}

bool SocketOutbox::Queue(std::string_view bytes) {
  // With kLimit at 1048576, a queue holding 1048570 bytes refuses 10 more.
  if (broken_ || stopped_ || waiting_.size() + bytes.size() > kLimit) return false;
  waiting_.append(bytes);
  writer_.setEnabled(true);
  return true;
}

void SocketOutbox::Flush() {
  if (stopped_) return;
  std::size_t sent_total = 0;
  while (sent_total < waiting_.size() && !broken_) {
    const ssize_t sent =
        ::send(fd_, waiting_.data() + sent_total, waiting_.size() - sent_total, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    if (sent < 0) {
      broken_ = true;
      break;
    }
    sent_total += static_cast<std::size_t>(sent);
  }
  if (broken_) {
    waiting_.clear();
  } else {
    // For example, with 10 bytes waiting, 6 sent and then EAGAIN, 4 remain.
    waiting_.erase(0, sent_total);
  }
  writer_.setEnabled(!waiting_.empty());
}

void SocketOutbox::Stop() {
  stopped_ = true;
  waiting_.clear();
  writer_.setEnabled(false);
}

}  // namespace ardvane

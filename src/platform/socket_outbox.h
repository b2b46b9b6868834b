#ifndef ARDVANE_PLATFORM_SOCKET_OUTBOX_H_
#define ARDVANE_PLATFORM_SOCKET_OUTBOX_H_

#include <QSocketNotifier>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace ardvane {

// What is to go out on a connected non-blocking socket, queued until the peer takes it. The
// bytes go out when the socket can take them, from the event loop. A peer that does not read
// cannot make the queue grow without end: bytes that would leave more than kLimit waiting are
// refused, and the connection is to be closed.
class SocketOutbox {
 public:
  static constexpr std::size_t kLimit = 1 << 20;

  // fd stays the caller's. on_empty, if given, is called when the bytes that waited for the
  // socket have gone out, or the peer has gone.
  explicit SocketOutbox(int fd, std::function<void()> on_empty = {});
  SocketOutbox(const SocketOutbox&) = delete;
  SocketOutbox& operator=(const SocketOutbox&) = delete;

  // Queues bytes. False, queueing nothing, when they would leave more than kLimit bytes waiting
  // or the peer is gone.
  bool Queue(std::string_view bytes);
  // Sends what the socket takes now, without waiting.
  void Flush();
  // Drops what waits and sends nothing more.
  void Stop();

  bool Empty() const { return waiting_.empty(); }
  // The peer is gone: sending failed.
  bool Broken() const { return broken_; }

 private:
  int fd_;
  QSocketNotifier writer_;
  std::function<void()> on_empty_;
  std::string waiting_;
  bool broken_ = false;
  bool stopped_ = false;
};

}  // namespace ardvane

#endif  // ARDVANE_PLATFORM_SOCKET_OUTBOX_H_

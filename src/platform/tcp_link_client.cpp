#include "platform/tcp_link_client.h"

#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace ardvane {

namespace {

// The most read at a time: a client that floods the link still lets the event loop go round.
constexpr std::size_t kReadChunk = 64 * 1024;

}  // namespace

TcpLinkClient::TcpLinkClient(int fd, std::string peer, Handlers handlers)
    : fd_(fd),
      peer_(std::move(peer)),
      handlers_(std::move(handlers)),
      reader_(fd, QSocketNotifier::Read),
      outbox_(fd, [this] {
        if (handlers_.outbox_empty) handlers_.outbox_empty();
      }) {
  QObject::connect(&reader_, &QSocketNotifier::activated, [this] { Read(); });
}

TcpLinkClient::~TcpLinkClient() {
  reader_.setEnabled(false);
  outbox_.Stop();
  ::close(fd_);
}

void TcpLinkClient::DiscardInput() {
  if (input_ended_) return;
  // What has arrived so far, as a serial port's input buffer is purged; not what comes after.
  int waiting = 0;
  if (::ioctl(fd_, FIONREAD, &waiting) != 0) return;
  char buffer[4096];
  while (waiting > 0) {
    const ssize_t count = ::recv(fd_, buffer, std::min<std::size_t>(sizeof buffer, waiting), 0);
    if (count <= 0) return;
    waiting -= static_cast<int>(count);
  }
}

void TcpLinkClient::Close() {
  Flush();
  outbox_.Stop();
  reader_.setEnabled(false);
  input_ended_ = true;
  // The descriptor itself is closed with the object, so that its number is not taken by the
  // next client while this one's notifiers still exist.
  ::shutdown(fd_, SHUT_RDWR);
}

void TcpLinkClient::Read() {
  char buffer[kReadChunk];
  const ssize_t count = ::recv(fd_, buffer, sizeof buffer, 0);
  if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
  if (count > 0) {
    handlers_.bytes(std::string_view(buffer, static_cast<std::size_t>(count)));
    return;
  }
  // The end of what the client sends, or a connection reset: the outbox finds out which.
  reader_.setEnabled(false);
  input_ended_ = true;
  if (count < 0) {
    gone_ = true;
    outbox_.Stop();
  }
  handlers_.input_ended();
}

}  // namespace ardvane

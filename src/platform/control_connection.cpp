#include "platform/control_connection.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace ardvane {

ControlConnection::ControlConnection(int fd, const RunnerFactory& make_runner)
    : fd_(fd),
      reader_(fd, QSocketNotifier::Read),
      writer_(fd, QSocketNotifier::Write),
      feed_(make_runner(out_), [this](const std::string& error) {
        Answer(error);
        return true;
      }) {
  writer_.setEnabled(false);
  QObject::connect(&reader_, &QSocketNotifier::activated, [this] { Read(); });
  QObject::connect(&writer_, &QSocketNotifier::activated, [this] { Send(); });
}

ControlConnection::~ControlConnection() { ::close(fd_); }

bool ControlConnection::Done() const {
  return feed_.Idle() && (broken_ || (input_ended_ && unsent_.empty()));
}

void ControlConnection::Read() {
  char buffer[4096];
  const ssize_t count = ::recv(fd_, buffer, sizeof buffer, 0);
  if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
  if (count <= 0) {
    reader_.setEnabled(false);
    input_ended_ = true;
    // A last line without its line end still runs.
    feed_.End();
    return;
  }
  feed_.Receive(std::string_view(buffer, static_cast<std::size_t>(count)));
}

void ControlConnection::Answer(const std::string& error) {
  unsent_ += out_.str();
  out_.str("");
  unsent_ += error.empty() ? "ok\n" : "error: " + error + "\n";
  Send();
}

void ControlConnection::Send() {
  while (!unsent_.empty() && !broken_) {
    const ssize_t sent = ::send(fd_, unsent_.data(), unsent_.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    if (sent < 0) {
      // The client is gone: its answers are dropped.
      broken_ = true;
      unsent_.clear();
      break;
    }
    unsent_.erase(0, static_cast<std::size_t>(sent));
  }
  writer_.setEnabled(!unsent_.empty() && !broken_);
}

}  // namespace ardvane

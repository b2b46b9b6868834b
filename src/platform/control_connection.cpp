/*
 * Serves one control-socket client. Read passes the received bytes to the line feed, which runs
 * lines in order and calls Answer after each one. Answer sends what the line printed into out_,
 * followed by its verdict, through the outbox. The feed's idle handler, the outbox's callback,
 * Read and Shut all call CheckDone, which fires the done handler once the connection is done.
 */
#include "platform/control_connection.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace ardvane {

ControlConnection::ControlConnection(int fd, const RunnerFactory& make_runner)
    : fd_(fd),
      reader_(fd, QSocketNotifier::Read),
      outbox_(fd, [this] { CheckDone(); }),
      feed_(make_runner(out_), [this](const std::string& error) { return Answer(error); }) {
  feed_.SetIdleHandler([this] { CheckDone(); });
  QObject::connect(&reader_, &QSocketNotifier::activated, [this] { Read(); });
}

ControlConnection::~ControlConnection() {
  reader_.setEnabled(false);
  outbox_.Stop();
  ::close(fd_);
}

bool ControlConnection::Done() const {
  return feed_.Idle() && (shut_ || outbox_.Broken() || (input_ended_ && outbox_.Empty()));
}

void ControlConnection::CheckDone() {
  if (!on_done_ || !Done()) return;
  // exchange clears the handler before calling it, so a later CheckDone finds it empty and cannot
  // call it twice.
  std::exchange(on_done_, nullptr)();
}

void ControlConnection::Read() {
  char buffer[4096];
  const ssize_t count = ::recv(fd_, buffer, sizeof buffer, 0);
  // These errors only mean that no data is there yet. A zero count (the peer closed) or any other
  // error ends the input.
  if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
  if (count <= 0) {
    reader_.setEnabled(false);
    input_ended_ = true;
    // A last line without its line end still runs.
    feed_.End();
    CheckDone();
    return;
  }
  feed_.Receive(std::string_view(buffer, static_cast<std::size_t>(count)));
  if (feed_.WaitingBytes() > SocketOutbox::kLimit) Shut();
}

bool ControlConnection::Answer(const std::string& error) {
  std::string answer = out_.str();
  out_.str("");
  answer += error.empty() ? "ok\n" : "error: " + error + "\n";
  // The output and the verdict are taken from out_ even on a shut connection, so nothing is left
  // over in it.
  if (shut_) return false;
  // A client that is gone has its answers dropped; the lines it sent still run.
  if (outbox_.Broken()) return true;
  if (!outbox_.Queue(answer)) {
    Shut();
    return false;
  }
  outbox_.Flush();
  return true;
}

void ControlConnection::Shut() {
  shut_ = true;
  reader_.setEnabled(false);
  outbox_.Stop();
  ::shutdown(fd_, SHUT_RDWR);
  CheckDone();
}

}  // namespace ardvane

#ifndef ARDVANE_PLATFORM_CONTROL_CONNECTION_H_
#define ARDVANE_PLATFORM_CONTROL_CONNECTION_H_

#include <QSocketNotifier>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>

#include "app/script_line_feed.h"
#include "platform/socket_outbox.h"

namespace ardvane {

// One client of the control socket: its script lines run in order, and each is answered on the
// connection with what a print wrote, then "ok" or "error: line N: reason". A client that has
// shut down its sending side still gets the answers of every line it sent. A client that
// leaves more than SocketOutbox::kLimit bytes of answers unread, or sends more than that many
// bytes of lines that wait for a running one, is closed and its waiting lines dropped.
class ControlConnection {
 public:
  // Makes the line runner of a connection, whose prints write to out.
  using RunnerFactory = std::function<ScriptLineFeed::RunLineFunction(std::ostream& out)>;

  // Takes over the connected socket fd (non-blocking) and closes it at the end.
  ControlConnection(int fd, const RunnerFactory& make_runner);
  ~ControlConnection();
  ControlConnection(const ControlConnection&) = delete;
  ControlConnection& operator=(const ControlConnection&) = delete;

  // Called once, when every line is through and answered or the client is gone: the
  // connection can go (not from within the call).
  void SetDoneHandler(std::function<void()> on_done) { on_done_ = std::move(on_done); }

 private:
  // Every line is through and answered, or the client is gone.
  bool Done() const;
  // Tells the server once the connection is done.
  void CheckDone();
  void Read();
  // Queues a line's answer; false when the client is closed.
  bool Answer(const std::string& error);
  // Closes a client that floods or does not read: nothing more is read, run or sent.
  void Shut();

  int fd_;
  QSocketNotifier reader_;
  SocketOutbox outbox_;
  std::ostringstream out_;
  ScriptLineFeed feed_;
  std::function<void()> on_done_;
  bool input_ended_ = false;
  bool shut_ = false;
};

}  // namespace ardvane

#endif  // ARDVANE_PLATFORM_CONTROL_CONNECTION_H_

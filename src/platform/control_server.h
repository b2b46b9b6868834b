#ifndef ARDVANE_PLATFORM_CONTROL_SERVER_H_
#define ARDVANE_PLATFORM_CONTROL_SERVER_H_

#include <QSocketNotifier>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/control_connection.h"

namespace ardvane {

// Script lines from the clients of a Unix-domain socket, run in the running meter (see
// ControlConnection for what each client gets). Clients may come one after another or side by
// side; each one's lines run in order, and an invalid line ends nothing.
class ControlServer {
 public:
  // At most this many clients at once; a further one is closed at once.
  static constexpr std::size_t kMaxClients = 16;

  // Each client's lines run in a line runner of its own; messages go to log.
  ControlServer(ControlConnection::RunnerFactory make_runner, std::ostream& log)
      : make_runner_(std::move(make_runner)), log_(log) {}
  // Closes every connection and removes the socket.
  ~ControlServer();
  ControlServer(const ControlServer&) = delete;
  ControlServer& operator=(const ControlServer&) = delete;

  // Listens on path, created with mode 0600. A socket left behind by a program that has ended
  // is replaced; any other file at path is left alone and refused. False with a reason in
  // Error().
  bool Listen(const std::string& path);
  const std::string& Error() const { return error_; }

 private:
  // Opens the listening socket at path_; false with a reason in error_.
  bool Bind();
  void Accept();
  // After a client could not be accepted (no descriptor left), with a line on the log.
  void PauseAccepting();
  // Forgets a connection that is done, once the event loop is back.
  void Forget(ControlConnection* connection);

  ControlConnection::RunnerFactory make_runner_;
  std::ostream& log_;
  std::string path_;
  int fd_ = -1;
  std::unique_ptr<QSocketNotifier> acceptor_;
  std::vector<std::unique_ptr<ControlConnection>> connections_;
  bool accept_failing_ = false;
  std::string error_;
};

}  // namespace ardvane

#endif  // ARDVANE_PLATFORM_CONTROL_SERVER_H_

#ifndef ARDVANE_PLATFORM_CONTROL_SERVER_H_
#define ARDVANE_PLATFORM_CONTROL_SERVER_H_

#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/script_line_feed.h"
#include "core/controls.h"

namespace ardvane {

// Script lines from the clients of a Unix-domain socket, run in the running meter. Every line
// is answered on its own connection: the output of a print, then "ok", or
// "error: line N: reason" for an invalid line (N counts the connection's lines), which ends
// nothing. Clients may come one after another or side by side; each one's lines run in order.
class ControlServer {
 public:
  // At most this many clients at once; a further one is closed at once.
  static constexpr std::size_t kMaxClients = 16;

  ControlServer(Controls& controls, ScriptRunner::WaitFunction wait)
      : controls_(controls), wait_(std::move(wait)) {}
  ~ControlServer();
  ControlServer(const ControlServer&) = delete;
  ControlServer& operator=(const ControlServer&) = delete;

  // Listens on path with mode 0600. A socket left behind by a program that has ended is
  // replaced; any other file at path is left alone and refused. False with a reason in Error().
  bool Listen(const std::string& path);
  const std::string& Error() const { return error_; }

 private:
  struct Client {
    QPointer<QLocalSocket> socket;
    std::ostringstream out;
    std::unique_ptr<ScriptLineFeed> feed;
    bool gone = false;
  };

  void Accept();
  // The feed's line ended: sends the line's answer.
  void Answer(Client& client, const std::string& error);
  // Forgets a client whose connection has closed once its lines are through.
  void ForgetIfDone(Client* client);

  Controls& controls_;
  ScriptRunner::WaitFunction wait_;
  QLocalServer server_;
  std::string path_;
  std::vector<std::unique_ptr<Client>> clients_;
  std::string error_;
};

}  // namespace ardvane

#endif  // ARDVANE_PLATFORM_CONTROL_SERVER_H_

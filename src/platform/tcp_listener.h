#ifndef ARDVANE_PLATFORM_TCP_LISTENER_H_
#define ARDVANE_PLATFORM_TCP_LISTENER_H_

#include <QTcpServer>
#include <functional>

namespace ardvane {

// A TCP server that hands each accepted connection on as a bare socket descriptor,
// non-blocking and without Nagle's delay, to be served without a QTcpSocket.
class TcpListener : public QTcpServer {
 public:
  // on_connection takes over the descriptor.
  explicit TcpListener(std::function<void(int fd)> on_connection)
      : on_connection_(std::move(on_connection)) {}

 protected:
  void incomingConnection(qintptr fd) override;

 private:
  std::function<void(int fd)> on_connection_;
};

}  // namespace ardvane

#endif  // ARDVANE_PLATFORM_TCP_LISTENER_H_

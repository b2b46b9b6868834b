/*
 * Overrides QTcpServer's accept so that each bare descriptor is made non-blocking, has TCP_NODELAY
 * set and goes straight to the callback.
 */
#include "platform/tcp_listener.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace ardvane {

void TcpListener::incomingConnection(qintptr fd) {
  const int socket = static_cast<int>(fd);
  ::fcntl(socket, F_SETFL, ::fcntl(socket, F_GETFL) | O_NONBLOCK);
  const int on = 1;
  ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  on_connection_(socket);
}

}  // namespace ardvane

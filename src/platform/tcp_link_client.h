#ifndef ARDVANE_PLATFORM_TCP_LINK_CLIENT_H_
#define ARDVANE_PLATFORM_TCP_LINK_CLIENT_H_

#include <QSocketNotifier>
#include <functional>
#include <string>
#include <string_view>

#include "platform/socket_outbox.h"

namespace ardvane {

// The connected client of the TCP link on its non-blocking socket. What it sends is handed on
// as it arrives; what the meter sends it is queued in a bounded outbox. A client that shuts
// down its sending side can still read.
class TcpLinkClient {
 public:
  struct Handlers {
    std::function<void(std::string_view bytes)> bytes;
    // The client shut down its sending side, or the connection broke.
    std::function<void()> input_ended;
    // The outbox emptied: everything queued has gone out, or the client is gone.
    std::function<void()> outbox_empty;
  };

  // Takes over fd and closes it at the latest when destroyed; peer is its HOST:PORT.
  TcpLinkClient(int fd, std::string peer, Handlers handlers);
  ~TcpLinkClient();
  TcpLinkClient(const TcpLinkClient&) = delete;
  TcpLinkClient& operator=(const TcpLinkClient&) = delete;

  const std::string& Peer() const { return peer_; }
  // Queues bytes for the client; false when the client is gone or leaves more than the
  // outbox's limit unread.
  bool Send(std::string_view bytes) { return outbox_.Queue(bytes); }
  // Sends what the socket takes now, without waiting.
  void Flush() { outbox_.Flush(); }
  // Drops what the client has sent and the meter has not read yet.
  void DiscardInput();
  // Sends what the socket takes now, without waiting, and closes the connection. Nothing is
  // handed on after this; the object may be destroyed later.
  void Close();

  bool InputEnded() const { return input_ended_; }
  // The connection broke: nothing more reaches the client.
  bool Gone() const { return gone_ || outbox_.Broken(); }
  bool AllSent() const { return outbox_.Empty(); }

 private:
  void Read();

  int fd_;
  std::string peer_;
  Handlers handlers_;
  QSocketNotifier reader_;
  SocketOutbox outbox_;
  bool input_ended_ = false;
  bool gone_ = false;
};

}  // namespace ardvane

#endif  // ARDVANE_PLATFORM_TCP_LINK_CLIENT_H_

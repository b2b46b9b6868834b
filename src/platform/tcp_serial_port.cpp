#include "platform/tcp_serial_port.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <QHostAddress>
#include <QTimer>

#include "core/at_scope_end.h"
#include "platform/endpoint_text.h"

namespace ardvane {

namespace {

// How long accepting pauses after a client could not be accepted.
constexpr int kAcceptRetryMs = 1000;

// HOST:PORT, with an IPv6 host in brackets.
// The HOST:PORT of a connected socket's peer.
std::string PeerEndpoint(int fd) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (::getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return "?";
  const QHostAddress host(reinterpret_cast<const sockaddr*>(&address));
  quint16 port = 0;
  if (address.ss_family == AF_INET) {
    port = ntohs(reinterpret_cast<const sockaddr_in*>(&address)->sin_port);
  } else if (address.ss_family == AF_INET6) {
    port = ntohs(reinterpret_cast<const sockaddr_in6*>(&address)->sin6_port);
  }
  return EndpointText(host, port);
}

}  // namespace

TcpSerialPort::TcpSerialPort(ListenAddress address, BytesFunction on_bytes, LineFunction on_line,
                             std::ostream& log)
    : address_(std::move(address)),
      on_bytes_(std::move(on_bytes)),
      on_line_(std::move(on_line)),
      log_(log),
      server_([this](int fd) { Accept(fd); }) {
  QObject::connect(&server_, &QTcpServer::acceptError, [this] { AcceptFailed(); });
}

bool TcpSerialPort::Exists(int number) {
  if (!stored_number_) stored_number_ = stored_port_ ? stored_port_() : 0;
  return number == *stored_number_;
}

bool TcpSerialPort::Open(int /*number*/, int /*baud*/) {
  if (!server_.isListening() && !StartListening()) return false;
  open_ = true;
  last_error_.clear();
  return true;
}

void TcpSerialPort::Close() {
  open_ = false;
  if (client_) client_->Flush();
}

void TcpSerialPort::PutByte(std::uint8_t byte) {
  if (!open_ || !client_) return;
  const char c = static_cast<char>(byte);
  if (client_->Send(std::string_view(&c, 1))) return;
  CloseClient(client_->Gone() ? "" : "more than 1 MB of replies unread");
}

void TcpSerialPort::DiscardInput() {
  if (client_) client_->DiscardInput();
}

std::string TcpSerialPort::Address() const {
  return server_.isListening() ? EndpointText(server_.serverAddress(), server_.serverPort()) : "";
}

bool TcpSerialPort::StartListening() {
  const QHostAddress host(QString::fromStdString(address_.host));
  if (!server_.listen(host, static_cast<quint16>(address_.port))) {
    last_error_ = "cannot listen on " + EndpointText(host, static_cast<quint16>(address_.port)) +
                  ": " + server_.errorString().toStdString();
    return false;
  }
  if (!host.isLoopback()) {
    log_ << "ardvane: warning: " << address_.host
         << " is not a loopback address: other machines can reach the meter's link" << std::endl;
  }
  log_ << "listening on " << Address() << std::endl;
  StateChanged();
  return true;
}

void TcpSerialPort::Accept(int fd) {
  if (accept_failing_) {
    accept_failing_ = false;
    log_ << "accepts clients again" << std::endl;
  }
  const std::string peer = PeerEndpoint(fd);
  // The newest connection has the line, as on a serial device server: a client that went
  // silent or died without a word cannot hold it.
  if (client_) CloseClient("taken over by " + peer);
  TcpLinkClient::Handlers handlers;
  handlers.bytes = [this](std::string_view bytes) { Received(bytes); };
  handlers.input_ended = [this] { CloseIfAnswered(); };
  handlers.outbox_empty = [this] { CloseIfAnswered(); };
  client_ = std::make_unique<TcpLinkClient>(fd, peer, std::move(handlers));
  on_line_({LineChange::Kind::kConnected, peer, ""});
  StateChanged();
}

void TcpSerialPort::AcceptFailed() {
  // The server has paused: a client left waiting in the queue would otherwise wake it at once,
  // again and again.
  if (!accept_failing_) {
    accept_failing_ = true;
    log_ << "cannot accept a client (" << server_.errorString().toStdString()
         << "); trying again every second" << std::endl;
  }
  QTimer::singleShot(kAcceptRetryMs, &server_, [this] { server_.resumeAccepting(); });
}

void TcpSerialPort::Received(std::string_view bytes) {
  if (!open_ || !on_bytes_) return;
  {
    ++receiving_;
    AtScopeEnd received([this] { --receiving_; });
    on_bytes_(bytes);
  }
  CloseIfAnswered();
}

void TcpSerialPort::CloseIfAnswered() {
  if (!client_ || !client_->InputEnded()) return;
  // A reply still being made, or still waiting for the client to take it, keeps the
  // connection; a connection that broke has nobody to answer.
  if (!client_->Gone()) {
    if (receiving_ > 0 || !client_->AllSent()) return;
    if (busy_ && busy_()) {
      if (!awaiting_idle_) {
        awaiting_idle_ = true;
        when_idle_([this] {
          awaiting_idle_ = false;
          CloseIfAnswered();
        });
      }
      return;
    }
  }
  CloseClient("");
}

void TcpSerialPort::CloseClient(const std::string& reason) {
  client_->Close();
  const std::string peer = client_->Peer();
  closed_.push_back(std::move(client_));
  if (closed_.size() == 1) {
    QTimer::singleShot(0, &server_, [this] { closed_.clear(); });
  }
  on_line_({LineChange::Kind::kClosed, peer, reason});
  StateChanged();
}

void TcpSerialPort::StateChanged() {
  if (on_state_) on_state_();
}

}  // namespace ardvane

#include "platform/tcp_serial_port.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QTimer>

namespace ardvane {

namespace {

// How long closing waits for the bytes still queued to go out, as for a serial port.
constexpr int kDrainMs = 2000;
// How long accepting pauses after a client could not be accepted.
constexpr int kAcceptRetryMs = 1000;

// HOST:PORT, with an IPv6 host in brackets.
std::string Endpoint(const QHostAddress& host, quint16 port) {
  const std::string text = host.toString().toStdString();
  const bool ipv6 = host.protocol() == QAbstractSocket::IPv6Protocol;
  return (ipv6 ? "[" + text + "]" : text) + ":" + std::to_string(port);
}

}  // namespace

TcpSerialPort::TcpSerialPort(ListenAddress address, BytesFunction on_bytes, std::ostream& log)
    : address_(std::move(address)), on_bytes_(std::move(on_bytes)), log_(log) {
  QObject::connect(&server_, &QTcpServer::newConnection, [this] { Accept(); });
  QObject::connect(&server_, &QTcpServer::acceptError, [this] { AcceptFailed(); });
}

TcpSerialPort::~TcpSerialPort() {
  // The client's connection closes with the server: nobody is to hear of it any more.
  if (!client_.isNull()) client_->disconnect();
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

void TcpSerialPort::PutByte(std::uint8_t byte) {
  if (!open_ || client_.isNull()) return;
  const char c = static_cast<char>(byte);
  client_->write(&c, 1);
}

void TcpSerialPort::DiscardInput() {
  if (!client_.isNull()) client_->readAll();
}

std::string TcpSerialPort::Address() const {
  return server_.isListening() ? Endpoint(server_.serverAddress(), server_.serverPort()) : "";
}

bool TcpSerialPort::StartListening() {
  const QHostAddress host(QString::fromStdString(address_.host));
  if (!server_.listen(host, static_cast<quint16>(address_.port))) {
    last_error_ = "cannot listen on " + Endpoint(host, static_cast<quint16>(address_.port)) + ": " +
                  server_.errorString().toStdString();
    return false;
  }
  // The next client waits in the queue only while the first is being accepted.
  server_.setMaxPendingConnections(1);
  if (!host.isLoopback()) {
    log_ << "ardvane: warning: " << address_.host
         << " is not a loopback address: other machines can reach the meter's link" << std::endl;
  }
  log_ << "listening on " << Address() << std::endl;
  StateChanged();
  return true;
}

void TcpSerialPort::Close() {
  // An acknowledgement queued just before the program ends still reaches the client.
  const QDeadlineTimer deadline(kDrainMs);
  while (!client_.isNull() && client_->bytesToWrite() > 0 && !deadline.hasExpired()) {
    if (!client_->waitForBytesWritten(static_cast<int>(deadline.remainingTime()))) break;
  }
  open_ = false;
}

void TcpSerialPort::Accept() {
  if (accept_failing_) {
    accept_failing_ = false;
    log_ << "accepts clients again" << std::endl;
  }
  while (QTcpSocket* socket = server_.nextPendingConnection()) {
    if (!client_.isNull()) {
      // One client at a time: the second one is closed at once.
      socket->abort();
      socket->deleteLater();
      continue;
    }
    client_ = socket;
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    QObject::connect(socket, &QTcpSocket::readyRead, [this] { ReadClient(); });
    QObject::connect(socket, &QTcpSocket::disconnected, [this, socket] {
      if (client_ == socket) ClientGone();
      socket->deleteLater();
    });
    StateChanged();
  }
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

void TcpSerialPort::ReadClient() {
  if (client_.isNull()) return;
  const QByteArray bytes = client_->readAll();
  if (open_ && !bytes.isEmpty() && on_bytes_) {
    on_bytes_(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  }
}

void TcpSerialPort::ClientGone() {
  client_.clear();
  StateChanged();
}

void TcpSerialPort::StateChanged() {
  if (on_state_) on_state_();
}

}  // namespace ardvane

#include "platform/http_listener.h"

#include <QTimer>

namespace ardvane {

namespace {

// The bytes a connection sent that no answer covers yet.
constexpr char kUnanswered[] = "ardvane_unanswered";
// How long a refused client may go on sending before it is closed: reading what it sends
// meanwhile lets it read the refusal instead of a reset connection.
constexpr int kLingerMs = 1000;

}  // namespace

void HttpListener::RequestComplete(QTcpSocket* socket) {
  socket->setProperty(kUnanswered, qint64{0});
}

void HttpListener::incomingConnection(qintptr descriptor) {
  auto* socket = new QTcpSocket(this);
  if (!socket->setSocketDescriptor(descriptor)) {
    delete socket;
    return;
  }
  if (connections_ >= kMaxConnections) {
    socket->abort();
    socket->deleteLater();
    return;
  }
  ++connections_;
  connect(socket, &QObject::destroyed, this, [this] { --connections_; });
  // Connected before the HTTP server's own slot, so it runs first.
  connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Guard(socket); });
  addPendingConnection(socket);
}

void HttpListener::Guard(QTcpSocket* socket) {
  const qint64 unanswered = socket->property(kUnanswered).toLongLong() + socket->bytesAvailable();
  socket->setProperty(kUnanswered, unanswered);
  if (unanswered > kMaxUnanswered) Refuse(socket);
}

void HttpListener::Refuse(QTcpSocket* socket) {
  disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
  if (socket->isTransactionStarted()) socket->commitTransaction();
  socket->readAll();
  const QByteArray body = R"({"error":"the request is larger than 64 KiB"})"
                          "\n";
  socket->write(
      "HTTP/1.1 413 Payload Too Large\r\nContent-Type: application/json\r\n"
      "Connection: close\r\nContent-Length: " +
      QByteArray::number(body.size()) + "\r\n\r\n" + body);
  connect(socket, &QTcpSocket::readyRead, socket, [socket] { socket->readAll(); });
  QTimer::singleShot(kLingerMs, socket, [socket] { socket->disconnectFromHost(); });
}

}  // namespace ardvane

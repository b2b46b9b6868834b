#include "platform/http_event_stream.h"

namespace ardvane {

HttpEventStream::HttpEventStream(std::shared_ptr<HttpExchange> exchange)
    : exchange_(std::move(exchange)), socket_(exchange_->Socket()) {
  QHttpServerResponder& responder = exchange_->Responder();
  // No length: the stream ends with the connection.
  responder.writeStatusLine(QHttpServerResponder::StatusCode::Ok);
  responder.writeHeader("Content-Type", "text/event-stream");
  responder.writeHeader("Cache-Control", "no-store");
  responder.writeHeader("Connection", "close");
  // The comment line starts the body, so that the client has the head at once.
  responder.writeBody(": ardvane events\n\n");
}

HttpEventStream::~HttpEventStream() {
  if (socket_) socket_->disconnectFromHost();
}

bool HttpEventStream::Send(const std::string& record) {
  if (!socket_ || socket_->state() != QAbstractSocket::ConnectedState) return false;
  if (socket_->bytesToWrite() > kMaxUnread) {
    socket_->abort();
    return false;
  }
  socket_->write("data: ");
  socket_->write(record.data(), static_cast<qint64>(record.size()));
  socket_->write("\n\n");
  return true;
}

}  // namespace ardvane

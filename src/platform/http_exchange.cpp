/*
 * Holds one HTTP request's body and its responder, so the answer can be written later than the
 * request arrived. Every answer goes through Write, which marks the exchange answered on its first
 * call even when the connection is already gone. At most one answer is therefore ever written, and
 * any later answer, or one to a dropped client, is discarded without notice. JSON replies are
 * compact and end in a newline, and every reply carries Content-Length and Cache-Control:
 * no-store.
 */
#include "platform/http_exchange.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace ardvane {

HttpExchange::HttpExchange(const QHttpServerRequest& request, QHttpServerResponder&& responder)
    : body_(request.body()), responder_(std::move(responder)), socket_(responder_.socket()) {}

bool HttpExchange::ReadObject(QJsonObject* body) {
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(body_, &error);
  // The 400 answer gives the parser's own error text and the byte offset where parsing stopped.
  if (error.error != QJsonParseError::NoError) {
    Fail(QHttpServerResponder::StatusCode::BadRequest,
         "the body is not JSON: " + error.errorString().toStdString() + " at byte " +
             std::to_string(error.offset));
    return false;
  }
  // Valid JSON that is an array or a scalar is refused as well, because callers read fields by
  // name.
  if (!document.isObject()) {
    Fail(QHttpServerResponder::StatusCode::BadRequest, "the body is not a JSON object");
    return false;
  }
  *body = document.object();
  return true;
}

void HttpExchange::Reply(const QJsonObject& body, QHttpServerResponder::StatusCode status) {
  Reply(QJsonDocument(body).toJson(QJsonDocument::Compact) + '\n', "application/json", status);
}

void HttpExchange::Reply(const QByteArray& body, const QByteArray& media_type,
                         QHttpServerResponder::StatusCode status) {
  Write(body, media_type, status, false);
}

void HttpExchange::Fail(QHttpServerResponder::StatusCode status, const std::string& text) {
  Reply(QJsonObject{{"error", QString::fromStdString(text)}}, status);
}

void HttpExchange::Unauthorized() {
  const QJsonObject body{{"error", "this server wants \"Authorization: Bearer TOKEN\""}};
  Write(QJsonDocument(body).toJson(QJsonDocument::Compact) + '\n', "application/json",
        QHttpServerResponder::StatusCode::Unauthorized, true);
}

void HttpExchange::Write(const QByteArray& body, const QByteArray& media_type,
                         QHttpServerResponder::StatusCode status, bool challenge) {
  if (answered_) return;
  answered_ = true;
  if (!socket_ || socket_->state() != QAbstractSocket::ConnectedState) return;
  responder_.writeStatusLine(status);
  responder_.writeHeader("Content-Type", media_type);
  responder_.writeHeader("Content-Length", QByteArray::number(body.size()));
  responder_.writeHeader("Cache-Control", "no-store");
  // Only Unauthorized passes challenge, which adds the header that a bearer-token client expects
  // with a 401.
  if (challenge) responder_.writeHeader("WWW-Authenticate", "Bearer");
  responder_.writeBody(body);
}

}  // namespace ardvane

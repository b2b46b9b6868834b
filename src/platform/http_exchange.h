#ifndef ARDVANE_PLATFORM_HTTP_EXCHANGE_H_
#define ARDVANE_PLATFORM_HTTP_EXCHANGE_H_

#include <QByteArray>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonObject>
#include <QPointer>
#include <QTcpSocket>
#include <string>

namespace ardvane {

// One HTTP request and its answer, which may come later than the request (a token answered
// once processed). The client may be gone by then: the answer is dropped.
class HttpExchange {
 public:
  HttpExchange(const QHttpServerRequest& request, QHttpServerResponder&& responder);
  HttpExchange(const HttpExchange&) = delete;
  HttpExchange& operator=(const HttpExchange&) = delete;

  // The request's JSON body as an object; false after answering 400 when it is not one.
  bool ReadObject(QJsonObject* body);

  // Answers once; later answers are ignored.
  void Reply(const QJsonObject& body,
             QHttpServerResponder::StatusCode status = QHttpServerResponder::StatusCode::Ok);
  void Reply(const QByteArray& body, const QByteArray& media_type,
             QHttpServerResponder::StatusCode status = QHttpServerResponder::StatusCode::Ok);
  // {"error": text} with a 4xx status.
  void Fail(QHttpServerResponder::StatusCode status, const std::string& text);
  // 401, with the challenge for a bearer token.
  void Unauthorized();

  bool Answered() const { return answered_; }
  // The connection, for an answer that goes on (Server-Sent Events); nullptr once it is gone.
  QTcpSocket* Socket() const { return socket_; }
  QHttpServerResponder& Responder() { return responder_; }

 private:
  void Write(const QByteArray& body, const QByteArray& media_type,
             QHttpServerResponder::StatusCode status, bool challenge);

  QByteArray body_;
  QHttpServerResponder responder_;
  QPointer<QTcpSocket> socket_;
  bool answered_ = false;
};

}  // namespace ardvane

#endif  // ARDVANE_PLATFORM_HTTP_EXCHANGE_H_

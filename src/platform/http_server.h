#ifndef ARDVANE_PLATFORM_HTTP_SERVER_H_
#define ARDVANE_PLATFORM_HTTP_SERVER_H_

#include <QAbstractHttpServer>
#include <map>
#include <memory>
#include <string>

#include "platform/command_line.h"
#include "platform/http_exchange.h"
#include "platform/http_listener.h"
#include "platform/http_routes.h"

namespace ardvane {

class HttpMeter;

// The JSON API of --http on Qt's HTTP server, in the event loop the meters run in: each request
// is matched against the route table and becomes the call a script line or a link request
// makes on its meter. With a token, every request must carry "Authorization: Bearer TOKEN".
// Requests and answers are bounded by the listener (HttpListener); no CORS header is sent, so
// a web page of another origin cannot read an answer.
class HttpServer : public QAbstractHttpServer {
  Q_OBJECT

 public:
  // token: the bearer token requests must carry; "" for none.
  explicit HttpServer(std::string token);
  ~HttpServer() override;

  // Listens on address; false with the reason in Error().
  bool Listen(const ListenAddress& address);
  const std::string& Error() const { return error_; }
  // HOST:PORT as bound.
  std::string Address() const;

  // A meter comes and goes (HttpMeter does both).
  void Attach(HttpMeter& meter);
  void Detach(HttpMeter& meter);

 protected:
  bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
  void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

 private:
  bool Authorized(const QHttpServerRequest& request) const;
  void Serve(const HttpMatch& match, std::shared_ptr<HttpExchange> exchange);
  QJsonObject MeterList() const;

  std::string token_;
  HttpListener* listener_ = nullptr;
  std::map<int, HttpMeter*> meters_;
  std::string error_;
};

}  // namespace ardvane

#endif  // ARDVANE_PLATFORM_HTTP_SERVER_H_

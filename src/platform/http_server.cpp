/*
 * Receives each HTTP request from Qt's server and answers it through an HttpExchange.
 * handleRequest checks, in order, the bearer token, the body size and the route, and refuses
 * before any meter is touched. Serve then answers the four program-wide routes itself and hands
 * the rest to HttpMeterEndpoints, for the meter whose number the path names. Meters enter and
 * leave a map keyed by number through Attach and Detach, and /healthz, /meters and /metrics read
 * that map.
 */
#include "platform/http_server.h"

#include <QHttpServerRequest>
#include <QJsonArray>

#include "platform/endpoint_text.h"
#include "platform/http_meter.h"
#include "platform/http_meter_endpoints.h"
#include "platform/http_metrics.h"
#include "platform/http_openapi.h"
#include "platform/meter_runtime.h"

namespace ardvane {

namespace {

using Status = QHttpServerResponder::StatusCode;

// Any other method maps to "OTHER", which no route has. Such a request gets "no such method" on a
// known path and "no endpoint" otherwise.
std::string MethodName(QHttpServerRequest::Method method) {
  switch (method) {
    case QHttpServerRequest::Method::Get:
      return "GET";
    case QHttpServerRequest::Method::Put:
      return "PUT";
    case QHttpServerRequest::Method::Post:
      return "POST";
    default:
      return "OTHER";
  }
}

// Compares in a time that does not tell how much of a guess was right.
bool SameBytes(const QByteArray& a, const QByteArray& b) {
  // Only a length mismatch returns early. Otherwise every byte is visited, whether or not earlier
  // ones already differed.
  if (a.size() != b.size()) return false;
  unsigned char difference = 0;
  for (qsizetype i = 0; i < a.size(); ++i) difference |= a[i] ^ b[i];
  return difference == 0;
}

}  // namespace

HttpServer::HttpServer(std::string token) : token_(std::move(token)) {}

HttpServer::~HttpServer() = default;

bool HttpServer::Listen(const ListenAddress& address) {
  auto listener = std::make_unique<HttpListener>();
  const QHostAddress host(QString::fromStdString(address.host));
  // If listening fails, the unique_ptr deletes the listener and listener_ stays null.
  if (!listener->listen(host, static_cast<quint16>(address.port))) {
    error_ = "cannot serve HTTP on " + EndpointText(host, static_cast<quint16>(address.port)) +
             ": " + listener->errorString().toStdString();
    return false;
  }
  // listener_ is set only after a successful listen, and Address depends on that.
  listener_ = listener.release();
  bind(listener_);
  return true;
}

std::string HttpServer::Address() const {
  return EndpointText(listener_->serverAddress(), listener_->serverPort());
}

// A second meter with the same number replaces the first in the map.
void HttpServer::Attach(HttpMeter& meter) { meters_[meter.Number()] = &meter; }

void HttpServer::Detach(HttpMeter& meter) {
  const auto found = meters_.find(meter.Number());
  // Only the very object stored is removed. A meter that was replaced under its number therefore
  // cannot remove the meter that replaced it.
  if (found != meters_.end() && found->second == &meter) meters_.erase(found);
}

bool HttpServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
  HttpListener::RequestComplete(socket);
  // The exchange is shared because a meter endpoint may answer after handleRequest has returned,
  // once the handlers a request started are over.
  auto exchange = std::make_shared<HttpExchange>(request, makeResponder(request, socket));
  if (!Authorized(request)) {
    exchange->Unauthorized();
    // Returning true tells Qt the request has been handled, on every path through this method.
    return true;
  }
  // Bodies over HttpListener::kMaxBody are refused before the path is even matched.
  if (request.body().size() > HttpListener::kMaxBody) {
    exchange->Fail(Status::PayloadTooLarge, "the request is larger than 64 KiB");
    return true;
  }
  const std::string path = request.url().path().toStdString();
  const HttpMatch match = MatchHttpRoute(MethodName(request.method()), path);
  if (match.route == nullptr) {
    // A path that exists under another method is told apart from a path that exists under none.
    if (match.path_known) {
      exchange->Fail(Status::MethodNotAllowed, "no such method for " + path);
    } else {
      exchange->Fail(Status::NotFound, "no endpoint " + path + " (see /openapi.json)");
    }
    return true;
  }
  Serve(match, std::move(exchange));
  return true;
}

void HttpServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
  // The exchange here is a temporary that lives only for this call.
  HttpExchange(request, makeResponder(request, socket))
      .Fail(Status::NotFound, "no endpoint " + request.url().path().toStdString());
}

bool HttpServer::Authorized(const QHttpServerRequest& request) const {
  // An empty token turns the check off for every request.
  if (token_.empty()) return true;
  // Example: token "abc" requires the header to be exactly "Bearer abc". The scheme's case and the
  // single space both have to match byte for byte.
  return SameBytes(request.value("Authorization"), "Bearer " + QByteArray::fromStdString(token_));
}

void HttpServer::Serve(const HttpMatch& match, std::shared_ptr<HttpExchange> exchange) {
  switch (match.route->action) {
    case HttpAction::kHealth:
      return exchange->Reply(
          QJsonObject{{"ok", true}, {"meters", static_cast<int>(meters_.size())}});
    case HttpAction::kOpenApi:
      return exchange->Reply(OpenApiDocument(), "application/json");
    case HttpAction::kMetrics:
      return exchange->Reply(QByteArray::fromStdString(PrometheusText(meters_)),
                             "text/plain; version=0.0.4");
    case HttpAction::kMeters:
      return exchange->Reply(MeterList());
    default:
      break;
  }
  // Only meter routes reach this point. match.meter is at least 1 by PathFits, and a number with
  // no attached meter gets 404.
  const auto found = meters_.find(match.meter);
  if (found == meters_.end()) {
    return exchange->Fail(Status::NotFound, "no meter " + std::to_string(match.meter));
  }
  // The endpoints object lives only for this call; the shared exchange is what outlives it.
  HttpMeterEndpoints(*found->second, std::move(exchange)).Serve(match);
}

QJsonObject HttpServer::MeterList() const {
  QJsonArray meters;
  for (const auto& [number, meter] : meters_) meters.append(HttpMeterEndpoints::Summary(*meter));
  return {{"meters", meters}};
}

}  // namespace ardvane

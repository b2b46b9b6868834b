#ifndef ARDVANE_PLATFORM_HTTP_EVENT_STREAM_H_
#define ARDVANE_PLATFORM_HTTP_EVENT_STREAM_H_

#include <QPointer>
#include <QTcpSocket>
#include <memory>
#include <string>

#include "platform/http_exchange.h"

namespace ardvane {

// A client of /meters/N/events: Server-Sent Events, one "data:" event per trace record, on a
// connection that stays open until the client goes. A client that leaves more than 1 MB
// unread is closed.
class HttpEventStream {
 public:
  static constexpr qint64 kMaxUnread = 1 << 20;

  // Answers the exchange with the stream's head.
  explicit HttpEventStream(std::shared_ptr<HttpExchange> exchange);
  ~HttpEventStream();
  HttpEventStream(const HttpEventStream&) = delete;
  HttpEventStream& operator=(const HttpEventStream&) = delete;

  // Sends one record; false once the client is gone or was closed.
  bool Send(const std::string& record);

 private:
  std::shared_ptr<HttpExchange> exchange_;
  QPointer<QTcpSocket> socket_;
};

}  // namespace ardvane

#endif  // ARDVANE_PLATFORM_HTTP_EVENT_STREAM_H_

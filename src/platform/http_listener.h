#ifndef ARDVANE_PLATFORM_HTTP_LISTENER_H_
#define ARDVANE_PLATFORM_HTTP_LISTENER_H_

#include <QTcpServer>
#include <QTcpSocket>

namespace ardvane {

// The HTTP server's TCP listener, which bounds what a client may cost before the HTTP parser
// sees its bytes: at most kMaxConnections clients at once (a further one is closed at once),
// and at most kMaxUnanswered bytes of requests not yet answered on a connection (head and
// body: a client past it gets 413 and is closed).
class HttpListener : public QTcpServer {
  Q_OBJECT

 public:
  static constexpr int kMaxConnections = 64;
  // A body of 64 KiB with a head of 16 KiB.
  static constexpr qint64 kMaxBody = 64 * 1024;
  static constexpr qint64 kMaxUnanswered = kMaxBody + 16 * 1024;

  explicit HttpListener(QObject* parent = nullptr) : QTcpServer(parent) {}

  // A request of socket is complete: what it sent so far is answered.
  static void RequestComplete(QTcpSocket* socket);

 protected:
  void incomingConnection(qintptr descriptor) override;

 private:
  // Counts the bytes that arrived, before the parser reads them.
  void Guard(QTcpSocket* socket);
  // Answers 413, stops the parser and closes the connection once the client had time to read.
  static void Refuse(QTcpSocket* socket);

  int connections_ = 0;
};

}  // namespace ardvane

#endif  // ARDVANE_PLATFORM_HTTP_LISTENER_H_

#ifndef ARDVANE_PLATFORM_TCP_SERIAL_PORT_H_
#define ARDVANE_PLATFORM_TCP_SERIAL_PORT_H_

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/line_change.h"
#include "core/serial_port.h"
#include "platform/listen_address.h"
#include "platform/tcp_link_client.h"
#include "platform/tcp_listener.h"

namespace ardvane {

// The meter's serial port served on a TCP socket: a client (pyserial's socket:// URL, socat,
// a serial device server's peer) exchanges exactly the bytes a serial line would carry. The
// port stands for the port number stored in the settings, whatever its baud rate. Opening it
// the first time starts listening. The line has one client: a new connection takes it over
// and the one before is closed. A client that leaves more than SocketOutbox::kLimit bytes
// unread is closed; one that shuts down its sending side gets the replies to what it sent,
// then is closed. While the port is closed the client stays connected but its bytes are
// dropped and nothing is sent. A client that cannot be accepted (no descriptor left) is said on
// the log once; accepting pauses and is tried again every second, until it works again.
class TcpSerialPort : public SerialPort {
 public:
  using BytesFunction = std::function<void(std::string_view)>;
  using LineFunction = std::function<void(const LineChange&)>;

  // on_line hears of every client that comes or goes; log takes the "listening on HOST:PORT"
  // line and warnings.
  TcpSerialPort(ListenAddress address, BytesFunction on_bytes, LineFunction on_line,
                std::ostream& log);
  TcpSerialPort(const TcpSerialPort&) = delete;
  TcpSerialPort& operator=(const TcpSerialPort&) = delete;

  // The stored port number, asked for once, when a port is first looked up.
  void SetStoredPort(std::function<int()> stored_port) { stored_port_ = std::move(stored_port); }
  // Told when listening starts and when a client comes or goes.
  void SetStateHandler(std::function<void()> on_state) { on_state_ = std::move(on_state); }
  // Tells whether the meter's handlers still run (one waits with events running), and calls its
  // argument once they ended: a client that shut down its sending side gets their replies.
  void SetHandlerWatch(std::function<bool()> busy,
                       std::function<void(std::function<void()>)> when_idle) {
    busy_ = std::move(busy);
    when_idle_ = std::move(when_idle);
  }

  bool Exists(int number) override;
  bool Open(int number, int baud) override;
  // Sends what the client's socket takes now of the bytes still queued; the client stays.
  void Close() override;
  bool IsOpen() const override { return open_; }
  void PutByte(std::uint8_t byte) override;
  void DiscardInput() override;
  std::string LastError() const override { return last_error_; }

  // HOST:PORT as bound (the port chosen for port 0), empty before listening.
  std::string Address() const;
  bool ClientConnected() const { return client_ != nullptr; }

 private:
  bool StartListening();
  void Accept(int fd);
  void AcceptFailed();
  void Received(std::string_view bytes);
  // Closes a client that has shut down its sending side once every reply has gone out.
  void CloseIfAnswered();
  // Closes the client; reason is empty when it left by itself.
  void CloseClient(const std::string& reason);
  void StateChanged();

  ListenAddress address_;
  BytesFunction on_bytes_;
  LineFunction on_line_;
  std::ostream& log_;
  std::function<int()> stored_port_;
  std::optional<int> stored_number_;
  std::function<void()> on_state_;
  // Clients that were closed, kept until the event loop is back: one may be closed from
  // within its own handlers.
  std::vector<std::unique_ptr<TcpLinkClient>> closed_;
  std::unique_ptr<TcpLinkClient> client_;
  TcpListener server_;
  // How deep the meter is in handling received bytes.
  int receiving_ = 0;
  std::function<bool()> busy_;
  std::function<void(std::function<void()>)> when_idle_;
  // A check for a client's end waits for the meter's handlers to end.
  bool awaiting_idle_ = false;
  bool open_ = false;
  // A client could not be accepted, and none has been since.
  bool accept_failing_ = false;
  std::string last_error_;
};

}  // namespace ardvane

#endif  // ARDVANE_PLATFORM_TCP_SERIAL_PORT_H_

#ifndef ARDVANE_PLATFORM_TCP_SERIAL_PORT_H_
#define ARDVANE_PLATFORM_TCP_SERIAL_PORT_H_

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "core/serial_port.h"
#include "platform/command_line.h"

namespace ardvane {

// The meter's serial port served on a TCP socket: a client (pyserial's socket:// URL, socat,
// a serial device server's peer) exchanges exactly the bytes a serial line would carry. The
// port stands for the port number stored in the settings, whatever its baud rate. Opening it
// the first time starts listening; from then on one client at a time is served: a second one
// is accepted and closed at once, without a byte, and the next one is served once the first
// has gone. While the port is closed the client stays connected but its bytes are dropped
// and nothing is sent. A client that cannot be accepted (no descriptor left) is said on the log
// once; accepting pauses and is tried again every second, until it works again.
class TcpSerialPort : public SerialPort {
 public:
  using BytesFunction = std::function<void(std::string_view)>;

  // log takes the "listening on HOST:PORT" line and warnings.
  TcpSerialPort(ListenAddress address, BytesFunction on_bytes, std::ostream& log);
  ~TcpSerialPort() override;
  TcpSerialPort(const TcpSerialPort&) = delete;
  TcpSerialPort& operator=(const TcpSerialPort&) = delete;

  // The stored port number, asked for once, when a port is first looked up.
  void SetStoredPort(std::function<int()> stored_port) { stored_port_ = std::move(stored_port); }
  // Told when listening starts and when a client comes or goes.
  void SetStateHandler(std::function<void()> on_state) { on_state_ = std::move(on_state); }

  bool Exists(int number) override;
  bool Open(int number, int baud) override;
  void Close() override;
  bool IsOpen() const override { return open_; }
  void PutByte(std::uint8_t byte) override;
  void DiscardInput() override;
  std::string LastError() const override { return last_error_; }

  // HOST:PORT as bound (the port chosen for port 0), empty before listening.
  std::string Address() const;
  bool ClientConnected() const { return !client_.isNull(); }

 private:
  bool StartListening();
  void Accept();
  void AcceptFailed();
  void ReadClient();
  void ClientGone();
  void StateChanged();

  ListenAddress address_;
  BytesFunction on_bytes_;
  std::ostream& log_;
  std::function<int()> stored_port_;
  std::optional<int> stored_number_;
  std::function<void()> on_state_;
  QTcpServer server_;
  QPointer<QTcpSocket> client_;
  bool open_ = false;
  bool accept_failing_ = false;
  std::string last_error_;
};

}  // namespace ardvane

#endif  // ARDVANE_PLATFORM_TCP_SERIAL_PORT_H_

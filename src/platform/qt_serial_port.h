#ifndef ARDVANE_PLATFORM_QT_SERIAL_PORT_H_
#define ARDVANE_PLATFORM_QT_SERIAL_PORT_H_

#include <QSerialPort>
#include <QTimer>
#include <functional>
#include <string>
#include <string_view>

#include "core/line_change.h"
#include "core/serial_port.h"
#include "platform/port_map.h"

namespace ardvane {

// The meter's serial port on a QSerialPort: 8N1, no flow control, DTR and RTS raised where
// the device has those lines. Received bytes are handed over on the event thread. A device
// that hangs up (a pseudo-terminal whose other end closed, a USB adapter unplugged) is closed
// and opened again, by its path, once it is back: tried once a second.
class QtSerialPort : public SerialPort {
 public:
  using BytesFunction = std::function<void(std::string_view)>;
  using LineFunction = std::function<void(const LineChange&)>;

  // on_line hears when the device hangs up and when it is open again.
  QtSerialPort(PortMap map, BytesFunction on_bytes, LineFunction on_line);

  // True when port n's device exists; a default /dev/ttySx device must also be listed by
  // the system as a serial port, so that the port list shows only real ports.
  bool Exists(int number) override;
  bool Open(int number, int baud) override;
  // Waits up to about 2 s for the queued bytes to go out, then closes; a device that hung up
  // is no longer waited for.
  void Close() override;
  // False while a device that hung up is away.
  bool IsOpen() const override { return port_.isOpen(); }
  void PutByte(std::uint8_t byte) override;
  void DiscardInput() override;
  std::string LastError() const override { return last_error_; }

  PortMap& Map() { return map_; }

 private:
  // Opens path_ at baud_; false with the reason in last_error_.
  bool OpenDevice();
  void ReadAvailable();
  // The port failed to read or write: the device is taken for gone once the event loop is
  // back (the port cannot be closed from within its own notification).
  void Failed(QSerialPort::SerialPortError error);
  void HungUp();
  void Reopen();

  PortMap map_;
  BytesFunction on_bytes_;
  LineFunction on_line_;
  QSerialPort port_;
  QTimer reopen_timer_;
  std::string path_;
  int baud_ = 0;
  std::string last_error_;
  bool opening_ = false;
  bool closing_ = false;
  bool hang_up_queued_ = false;
};

}  // namespace ardvane

#endif  // ARDVANE_PLATFORM_QT_SERIAL_PORT_H_

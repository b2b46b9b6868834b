#ifndef ARDVANE_PLATFORM_QT_SERIAL_PORT_H_
#define ARDVANE_PLATFORM_QT_SERIAL_PORT_H_

#include <QSerialPort>
#include <functional>
#include <string>
#include <string_view>

#include "core/serial_port.h"
#include "platform/port_map.h"

namespace ardvane {

// The meter's serial port on a QSerialPort: 8N1, no flow control, DTR and RTS raised where
// the device has those lines. Received bytes are handed over on the event thread.
class QtSerialPort : public SerialPort {
 public:
  using BytesFunction = std::function<void(std::string_view)>;

  QtSerialPort(PortMap map, BytesFunction on_bytes);

  // True when port n's device exists; a default /dev/ttySx device must also be listed by
  // the system as a serial port, so that the port list shows only real ports.
  bool Exists(int number) override;
  bool Open(int number, int baud) override;
  // Waits up to about 2 s for the queued bytes to go out, then closes.
  void Close() override;
  bool IsOpen() const override { return port_.isOpen(); }
  void PutByte(std::uint8_t byte) override;
  void DiscardInput() override;
  std::string LastError() const override { return last_error_; }

  PortMap& Map() { return map_; }

 private:
  void ReadAvailable();

  PortMap map_;
  BytesFunction on_bytes_;
  QSerialPort port_;
  std::string last_error_;
  bool closing_ = false;
};

}  // namespace ardvane

#endif  // ARDVANE_PLATFORM_QT_SERIAL_PORT_H_

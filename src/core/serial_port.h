#ifndef ARDVANE_CORE_SERIAL_PORT_H_
#define ARDVANE_CORE_SERIAL_PORT_H_

#include <cstdint>
#include <string>

namespace ardvane {

// The meter's serial port: 8 data bits, no parity, 1 stop bit, no flow control, DTR and RTS
// raised. Ports are numbered 1 to 99 (COM1 ... COM99); received bytes reach the meter through
// HostEvents::OnSerialBytes.
class SerialPort {
 public:
  virtual ~SerialPort() = default;
  virtual bool Exists(int number) = 0;
  // Opens the port; on failure returns false and leaves a reason in LastError().
  virtual bool Open(int number, int baud) = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  virtual void PutByte(std::uint8_t byte) = 0;
  virtual void DiscardInput() = 0;
  virtual std::string LastError() const = 0;
};

}  // namespace ardvane

#endif  // ARDVANE_CORE_SERIAL_PORT_H_

#ifndef ARDVANE_PLATFORM_PORT_MAP_H_
#define ARDVANE_PLATFORM_PORT_MAP_H_

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace ardvane {

// Which device stands for the meter's port number n (COM1 ... COM99).
//
// - By default COMn is /dev/ttyS(n-1).
// - Map(n, path) (--port N=PATH) points COMn at any device: a USB adapter, a pseudo-terminal.
// - SetSerialDevice(path) (--serial-device PATH) points the port number stored in the
//   settings (SETUP / Comport) at path. The stored number is asked for once, the first time
//   a port is looked up, which is during start-up after the settings files exist.
class PortMap {
 public:
  static constexpr int kFirstPort = 1;
  static constexpr int kLastPort = 99;

  void Map(int number, std::string path) { mapped_[number] = std::move(path); }
  void SetSerialDevice(std::string path, std::function<int()> stored_port);

  // The device of port n, or "" for a number outside 1 to 99.
  std::string DevicePath(int number);
  // True when the device was chosen on the command line rather than by the default rule.
  bool IsExplicit(int number);

 private:
  std::optional<std::string> ExplicitPath(int number);

  std::map<int, std::string> mapped_;
  std::string serial_device_;
  std::function<int()> stored_port_;
  std::optional<int> serial_device_port_;
};

}  // namespace ardvane

#endif  // ARDVANE_PLATFORM_PORT_MAP_H_

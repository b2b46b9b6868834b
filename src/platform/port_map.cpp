/*
 * Maps a meter port number to a device path, checked in this order: the --serial-device path for
 * the stored port, then a --port mapping, then /dev/ttyS(n-1). The stored port number is read on
 * the first lookup and cached until SetSerialDevice is called again.
 */
#include "platform/port_map.h"

namespace ardvane {

void PortMap::SetSerialDevice(std::string path, std::function<int()> stored_port) {
  serial_device_ = std::move(path);
  stored_port_ = std::move(stored_port);
  // Drops the cached number so the next lookup asks the new function.
  serial_device_port_.reset();
}

std::string PortMap::DevicePath(int number) {
  if (number < kFirstPort || number > kLastPort) return "";
  if (auto path = ExplicitPath(number)) return *path;
  // COM1 gives /dev/ttyS0.
  return "/dev/ttyS" + std::to_string(number - 1);
}

bool PortMap::IsExplicit(int number) {
  return number >= kFirstPort && number <= kLastPort && ExplicitPath(number).has_value();
}

std::optional<std::string> PortMap::ExplicitPath(int number) {
  if (!serial_device_.empty()) {
    // Without a function the cached number is 0, which matches no port from 1 to 99.
    if (!serial_device_port_) serial_device_port_ = stored_port_ ? stored_port_() : 0;
    if (number == *serial_device_port_) return serial_device_;
  }
  auto it = mapped_.find(number);
  if (it != mapped_.end()) return it->second;
  return std::nullopt;
}

}  // namespace ardvane

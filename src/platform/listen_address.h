#ifndef ARDVANE_PLATFORM_LISTEN_ADDRESS_H_
#define ARDVANE_PLATFORM_LISTEN_ADDRESS_H_

#include <optional>
#include <string>

namespace ardvane {

// Where --listen serves the link: an IP address (IPv6 without brackets) and a TCP port, 0 for
// any free one.
struct ListenAddress {
  std::string host = "127.0.0.1";
  int port = 0;
};

// Reads "[HOST:]PORT": HOST an IP address (IPv6 in brackets) or localhost, 127.0.0.1 when
// left out; PORT from 0 to 65535. Nothing for any other text.
std::optional<ListenAddress> ParseListenAddress(const std::string& text);

}  // namespace ardvane

#endif  // ARDVANE_PLATFORM_LISTEN_ADDRESS_H_

/*
 * Parses the --listen text into a host and a port, with the host passed through QHostAddress to
 * check it and put it in a standard form.
 */
#include "platform/listen_address.h"

#include <QHostAddress>
#include <cctype>

namespace ardvane {

std::optional<ListenAddress> ParseListenAddress(const std::string& text) {
  ListenAddress address;
  std::string port = text;
  // rfind takes the last colon, so the colons inside a bracketed IPv6 address stay with the host.
  // "[::1]:8080" gives host "::1" and port 8080, while an unbracketed "::1" splits into host ":"
  // and fails.
  if (const auto colon = text.rfind(':'); colon != std::string::npos) {
    std::string host = text.substr(0, colon);
    port = text.substr(colon + 1);
    // An IPv6 address is written in brackets before its port.
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
      host = host.substr(1, host.size() - 2);
    }
    // localhost is mapped to the IPv4 loopback only.
    if (host == "localhost") host = "127.0.0.1";
    QHostAddress parsed;
    if (!parsed.setAddress(QString::fromStdString(host))) return std::nullopt;
    address.host = parsed.toString().toStdString();
  }
  // The five-digit cap keeps the int from overflowing before the range check. "99999" passes the
  // digit loop and is then refused, and "host:" fails on its empty port.
  if (port.empty() || port.size() > 5) return std::nullopt;
  for (char c : port) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    address.port = address.port * 10 + (c - '0');
  }
  if (address.port > 65535) return std::nullopt;
  return address;
}

}  // namespace ardvane

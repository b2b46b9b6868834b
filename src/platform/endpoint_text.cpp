/*
 * Formats HOST:PORT and brackets an IPv6 host, so that the port's colon stays apart from the
 * colons inside the address.
 */
#include "platform/endpoint_text.h"

namespace ardvane {

std::string EndpointText(const QHostAddress& host, quint16 port) {
  const std::string text = host.toString().toStdString();
  const bool ipv6 = host.protocol() == QAbstractSocket::IPv6Protocol;
  return (ipv6 ? "[" + text + "]" : text) + ":" + std::to_string(port);
}

}  // namespace ardvane

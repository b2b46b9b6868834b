#ifndef ARDVANE_PLATFORM_ENDPOINT_TEXT_H_
#define ARDVANE_PLATFORM_ENDPOINT_TEXT_H_

#include <QHostAddress>
#include <string>

namespace ardvane {

// HOST:PORT as the program prints an address: an IPv6 host in brackets ("[::1]:5000").
std::string EndpointText(const QHostAddress& host, quint16 port);

}  // namespace ardvane

#endif  // ARDVANE_PLATFORM_ENDPOINT_TEXT_H_

#ifndef ARDVANE_COMMS_REQUEST_PAYLOAD_H_
#define ARDVANE_COMMS_REQUEST_PAYLOAD_H_

#include <optional>
#include <string>
#include <string_view>

namespace ardvane {

// A read or write request without SOH, its kind and STX before it and ETX and BCC after it.
std::string_view RequestPayload(std::string_view frame);

// The register a payload names: its first four characters (fewer when it is shorter).
std::string RequestRegister(std::string_view payload);

// The value of a write payload: the text after the first "(" up to the next ")" or the end;
// nullopt without "(".
std::optional<std::string> WriteValue(std::string_view payload);

}  // namespace ardvane

#endif  // ARDVANE_COMMS_REQUEST_PAYLOAD_H_

/*
 * Cuts a request frame down to its payload, then reads the register name and any write value from
 * that payload.
 */
#include "comms/request_payload.h"

namespace ardvane {

std::string_view RequestPayload(std::string_view frame) {
  // Drops three leading and two trailing bytes: a 10-byte frame gives the 5 bytes from index 3.
  return frame.size() < 5 ? std::string_view() : frame.substr(3, frame.size() - 5);
}

std::string RequestRegister(std::string_view payload) { return std::string(payload.substr(0, 4)); }

std::optional<std::string> WriteValue(std::string_view payload) {
  const std::size_t open = payload.find('(');
  if (open == std::string_view::npos) return std::nullopt;
  const std::size_t close = payload.find(')', open + 1);
  // Without ")" count stays npos, so the value runs to the payload's end.
  const std::size_t count = close == std::string_view::npos ? close : close - open - 1;
  return std::string(payload.substr(open + 1, count));
}

}  // namespace ardvane

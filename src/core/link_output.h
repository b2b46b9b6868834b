#ifndef ARDVANE_CORE_LINK_OUTPUT_H_
#define ARDVANE_CORE_LINK_OUTPUT_H_

#include <string_view>

namespace ardvane {

// The acknowledgements on the link.
inline constexpr char kAck = '\x06';
inline constexpr char kNak = '\x15';

// Where the meter's bytes for the serial link go: the port, and whatever shows the line's
// activity. The token driver's ACK and NAK and every reply to a request pass through it.
class LinkOutput {
 public:
  virtual ~LinkOutput() = default;

  // Queues the bytes of one reply for sending.
  virtual void Send(std::string_view bytes) = 0;

  // Queues one byte for sending.
  void PutChar(char c) { Send(std::string_view(&c, 1)); }
};

}  // namespace ardvane

#endif  // ARDVANE_CORE_LINK_OUTPUT_H_

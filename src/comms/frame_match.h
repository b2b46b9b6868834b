#ifndef ARDVANE_COMMS_FRAME_MATCH_H_
#define ARDVANE_COMMS_FRAME_MATCH_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ardvane {

// The four kinds of request frame the meter understands.
enum class FrameKind { kIDRequest, kWritePacket, kReadPacket, kBreakPacket };

// How one kind of frame is recognised. In a sequence "?" matches any byte, and a letter
// (always upper case here) matches a received letter of either case.
struct FrameDefinition {
  FrameKind kind;
  std::string_view start;
  // Empty: the frame is complete with its start sequence.
  std::string_view end;
  // How long the end sequence may take after the start sequence completed.
  std::int64_t timeout_ms;
};

// The definitions, in the order in which they are tried: sign-on "/" ... "!" CR LF, write
// SOH "W" STX ... ETX BCC, read SOH "R" STX ... ETX BCC, break SOH "B".
const std::array<FrameDefinition, 4>& FrameDefinitions();

// What a receive buffer holds.
enum class FrameStatus {
  kNone,        // nothing: no byte can begin a frame
  kStarting,    // from `begin` on, the beginning of a start sequence
  kCollecting,  // a frame from `begin` whose start sequence is complete, waiting for its end
  kComplete,    // a whole frame from `begin` to `end`
};

struct FrameMatch {
  FrameStatus status = FrameStatus::kNone;
  // kCollecting and kComplete: the frame's definition.
  const FrameDefinition* definition = nullptr;
  std::size_t begin = 0;
  // kComplete: one past the frame's last byte.
  std::size_t end = 0;
};

// Recognises the first frame in a receive buffer. The earliest start sequence to complete
// decides the frame; its end sequence is the first one after the start sequence, so a read or
// write frame ends at the first ETX and the byte after it. `searched` says that the buffer's
// first `searched` bytes were matched before without completing the frame being collected,
// so that its end is not looked for again among them.
FrameMatch MatchFrame(std::string_view buffer, std::size_t searched = 0);

}  // namespace ardvane

#endif  // ARDVANE_COMMS_FRAME_MATCH_H_

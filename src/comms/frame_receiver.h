#ifndef ARDVANE_COMMS_FRAME_RECEIVER_H_
#define ARDVANE_COMMS_FRAME_RECEIVER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "comms/frame_match.h"

namespace ardvane {

// A complete request frame: from the first byte of its start sequence to the last byte of its
// end sequence.
struct Frame {
  FrameKind kind;
  std::string bytes;
};

// Why received bytes make no request.
enum class DropReason {
  kNoise,       // no frame can begin with them
  kTimeout,     // a frame that did not end within its time-out
  kLineClosed,  // left unfinished when the peer went or the port was closed
};

// The name of a drop reason as the trace writes it.
const char* DropReasonName(DropReason reason);

// Received bytes that make no request, in the order of the frames around them.
struct DroppedBytes {
  std::string bytes;
  DropReason reason = DropReason::kNoise;
  // The number of frames of the same Receive() that come before these bytes.
  std::size_t after_frames = 0;
};

// Cuts the received byte stream into frames. Bytes are kept only while they may belong to a
// frame: the beginning of a start sequence, or a frame being collected.
//
// A frame being collected must end within its definition's time-out of its start sequence.
// The time-out is measured when the next bytes arrive: if it has passed, the collected bytes
// are dropped before the new ones are scanned. The meter sends nothing at a time-out, so this
// is the same on the link as a timer. Every definition is active again at once, as after a
// delivered frame: a test system that lost a frame's end can go on with its next request.
class FrameReceiver {
 public:
  // Takes in bytes that arrived at now_ms (a monotonic clock) and returns the frames they
  // complete, in order. With dropped, the bytes it drops (held from before or just arrived)
  // are added to it, in order.
  std::vector<Frame> Receive(std::string_view bytes, std::int64_t now_ms,
                             std::vector<DroppedBytes>* dropped = nullptr);

  // Forgets every partial frame (the port was closed or opened) and returns the bytes it held.
  std::string Reset();

 private:
  std::string buffer_;
  // The time-out of the frame being collected, if any.
  bool collecting_ = false;
  std::int64_t deadline_ms_ = 0;
};

}  // namespace ardvane

#endif  // ARDVANE_COMMS_FRAME_RECEIVER_H_

#include "comms/frame_receiver.h"

namespace ardvane {

std::vector<Frame> FrameReceiver::Receive(std::string_view bytes, std::int64_t now_ms) {
  if (collecting_ && now_ms >= deadline_ms_) Reset();
  // Bytes held while collecting were searched for the frame's end already.
  std::size_t searched = collecting_ ? buffer_.size() : 0;
  buffer_.append(bytes);
  // The frames are consumed by index and the buffer is compacted once, at the end: one read
  // of many small frames costs time in proportion to its length.
  std::size_t consumed = 0;
  std::vector<Frame> frames;
  for (;;) {
    const std::string_view rest = std::string_view(buffer_).substr(consumed);
    const FrameMatch match = MatchFrame(rest, searched);
    switch (match.status) {
      case FrameStatus::kComplete:
        frames.push_back({match.definition->kind,
                          std::string(rest.substr(match.begin, match.end - match.begin))});
        consumed += match.end;
        collecting_ = false;
        searched = 0;
        continue;
      case FrameStatus::kCollecting:
        buffer_.erase(0, consumed + match.begin);
        if (!collecting_) {
          collecting_ = true;
          deadline_ms_ = now_ms + match.definition->timeout_ms;
        }
        return frames;
      case FrameStatus::kStarting:
        buffer_.erase(0, consumed + match.begin);
        return frames;
      case FrameStatus::kNone:
        buffer_.clear();
        return frames;
    }
  }
}

void FrameReceiver::Reset() {
  buffer_.clear();
  collecting_ = false;
}

}  // namespace ardvane

#include "comms/frame_receiver.h"

namespace ardvane {

std::vector<Frame> FrameReceiver::Receive(std::string_view bytes, std::int64_t now_ms) {
  if (collecting_ && now_ms >= deadline_ms_) Reset();
  // Bytes held while collecting were searched for the frame's end already.
  std::size_t searched = collecting_ ? buffer_.size() : 0;
  buffer_.append(bytes);
  std::vector<Frame> frames;
  for (;;) {
    const FrameMatch match = MatchFrame(buffer_, searched);
    switch (match.status) {
      case FrameStatus::kComplete:
        frames.push_back(
            {match.definition->kind, buffer_.substr(match.begin, match.end - match.begin)});
        buffer_.erase(0, match.end);
        collecting_ = false;
        searched = 0;
        continue;
      case FrameStatus::kCollecting:
        buffer_.erase(0, match.begin);
        if (!collecting_) {
          collecting_ = true;
          deadline_ms_ = now_ms + match.definition->timeout_ms;
        }
        return frames;
      case FrameStatus::kStarting:
        buffer_.erase(0, match.begin);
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

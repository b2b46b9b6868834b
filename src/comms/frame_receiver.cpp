#include "comms/frame_receiver.h"

#include <utility>

namespace ardvane {

namespace {

// Adds the bytes to dropped, if there are any and dropped is wanted.
void Drop(std::vector<DroppedBytes>* dropped, std::string_view bytes, DropReason reason,
          std::size_t after_frames) {
  if (dropped == nullptr || bytes.empty()) return;
  dropped->push_back({std::string(bytes), reason, after_frames});
}

}  // namespace

const char* DropReasonName(DropReason reason) {
  switch (reason) {
    case DropReason::kNoise:
      return "noise";
    case DropReason::kTimeout:
      return "timeout";
    case DropReason::kLineClosed:
      return "line-closed";
  }
  return "";
}

std::vector<Frame> FrameReceiver::Receive(std::string_view bytes, std::int64_t now_ms,
                                          std::vector<DroppedBytes>* dropped) {
  if (collecting_ && now_ms >= deadline_ms_) Drop(dropped, Reset(), DropReason::kTimeout, 0);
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
    if (match.status == FrameStatus::kNone) {
      Drop(dropped, rest, DropReason::kNoise, frames.size());
      buffer_.clear();
      return frames;
    }
    Drop(dropped, rest.substr(0, match.begin), DropReason::kNoise, frames.size());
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
      case FrameStatus::kNone:
        buffer_.erase(0, consumed + match.begin);
        return frames;
    }
  }
}

std::string FrameReceiver::Reset() {
  std::string held = std::exchange(buffer_, std::string());
  collecting_ = false;
  return held;
}

}  // namespace ardvane

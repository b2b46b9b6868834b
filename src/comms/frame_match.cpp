#include "comms/frame_match.h"

#include <algorithm>

namespace ardvane {

namespace {

// 200 ticks of the 55 ms clock.
constexpr std::int64_t kFrameTimeoutMs = 200 * 55;

// A byte against one position of a sequence.
bool ByteMatches(char pattern, char byte) {
  if (pattern == '?') return true;
  if (byte >= 'a' && byte <= 'z') byte = static_cast<char>(byte - 'a' + 'A');
  return byte == pattern;
}

// Whether the bytes from `at` on match the sequence as far as both go: a whole match when
// the bytes hold the whole sequence, else the beginning of one.
bool MatchesAt(std::string_view sequence, std::string_view bytes, std::size_t at) {
  const std::size_t count = std::min(sequence.size(), bytes.size() - at);
  for (std::size_t i = 0; i < count; ++i) {
    if (!ByteMatches(sequence[i], bytes[at + i])) return false;
  }
  return true;
}

// Where the first whole match of the sequence at or after `from` begins, or npos.
std::size_t Find(std::string_view sequence, std::string_view bytes, std::size_t from) {
  for (std::size_t at = from; at + sequence.size() <= bytes.size(); ++at) {
    if (MatchesAt(sequence, bytes, at)) return at;
  }
  return std::string_view::npos;
}

}  // namespace

const std::array<FrameDefinition, 4>& FrameDefinitions() {
  // Control bytes in octal: SOH \001, STX \002, ETX \003.
  static const std::array<FrameDefinition, 4> definitions = {{
      {FrameKind::kIDRequest, "/", "!\r\n", kFrameTimeoutMs},
      {FrameKind::kWritePacket, "\001W\002", "\003?", kFrameTimeoutMs},
      {FrameKind::kReadPacket, "\001R\002", "\003?", kFrameTimeoutMs},
      {FrameKind::kBreakPacket, "\001B", "", 0},
  }};
  return definitions;
}

FrameMatch MatchFrame(std::string_view buffer, std::size_t searched) {
  // The start sequence that completes first; at the same byte, the first definition.
  for (std::size_t start_end = 1; start_end <= buffer.size(); ++start_end) {
    for (const FrameDefinition& definition : FrameDefinitions()) {
      const std::string_view start = definition.start;
      if (start.size() > start_end || !MatchesAt(start, buffer, start_end - start.size())) {
        continue;
      }
      const std::size_t begin = start_end - start.size();
      if (definition.end.empty()) return {FrameStatus::kComplete, &definition, begin, start_end};
      // The end sequence lies after the start sequence; bytes already searched are skipped,
      // except those that could begin it.
      const std::size_t overlap = definition.end.size() - 1;
      const std::size_t from = std::max(start_end, searched > overlap ? searched - overlap : 0);
      const std::size_t at = Find(definition.end, buffer, from);
      if (at == std::string_view::npos) return {FrameStatus::kCollecting, &definition, begin};
      return {FrameStatus::kComplete, &definition, begin, at + definition.end.size()};
    }
  }
  // No start sequence is complete: keep the earliest beginning of one.
  for (std::size_t at = 0; at < buffer.size(); ++at) {
    for (const FrameDefinition& definition : FrameDefinitions()) {
      if (MatchesAt(definition.start, buffer, at)) return {FrameStatus::kStarting, nullptr, at};
    }
  }
  return {};
}

}  // namespace ardvane

#ifndef ARDVANE_TRACE_LINK_EVENT_H_
#define ARDVANE_TRACE_LINK_EVENT_H_

#include <cstdint>
#include <optional>
#include <string>

#include "core/line_change.h"

namespace ardvane {

// Something that crossed the serial link: bytes that came in or went out, and what the meter
// made of them. A received record with a frame name is a complete request, a sent one is the
// meter's reply; a received record with a drop reason is bytes that make no request. A record
// with a line change carries no bytes: the other end of the line came, went or was replaced.
struct LinkEvent {
  // Milliseconds from the meter's start, on the meter's clock.
  std::int64_t t_ms = 0;
  bool sent = false;
  std::string bytes;
  // "sign-on", "read", "write", "break" (requests); "sign-on", "data", "ack", "nak" (replies);
  // empty for dropped bytes.
  std::string frame;
  // Why received bytes make no request: "noise", "timeout", "line-closed"; empty for a request.
  std::string dropped;
  // The register a request names, or that a reply answers; empty for none.
  std::string register_id;
  // The value a write carries or a data reply holds.
  std::optional<std::string> value;
  // ServerStatus (register 2002) as a reply leaves it; empty for a request.
  std::string server_status;
  std::optional<LineChange> line;
};

// Where a token came from.
enum class TokenSource { kKeypad, kTokenBox, kLink, kBatchTest };

// What the token pipeline found in a token's digits before it acted on them.
struct TokenDecoding {
  // Once the 20 digits convert.
  std::optional<int> token_class;
  // Once the block is decrypted with a good CRC (a test token is not encrypted).
  std::optional<int> subclass;
  // Credit and management tokens, once decrypted with a good CRC.
  std::optional<std::uint32_t> tid;
};

// A token the driver processed, from any source, with its outcome.
struct TokenEvent {
  std::int64_t t_ms = 0;
  std::string token;
  TokenSource source = TokenSource::kTokenBox;
  TokenDecoding decoding;
  // The display's text after the token.
  std::string display;
  // TokenStatus (register FFFE) after the token.
  std::string token_status;
  bool accepted = false;
  // In tenths of the display unit, after the token.
  std::int32_t credit = 0;
};

// The name of a token source as the trace writes it.
const char* TokenSourceName(TokenSource source);

}  // namespace ardvane

#endif  // ARDVANE_TRACE_LINK_EVENT_H_

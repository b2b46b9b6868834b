/*
 * Turns request frames and reply bytes into LinkEvent records for the trace. Requests are named by
 * frame kind, with the register and value taken from the payload of reads and writes. Replies are
 * classified by their first bytes.
 */
#include "comms/link_description.h"

#include "comms/request_payload.h"

namespace ardvane {

namespace {

constexpr char kStx = '\x02';
constexpr char kAck = '\x06';
constexpr char kNak = '\x15';

const char* RequestName(FrameKind kind) {
  switch (kind) {
    case FrameKind::kIDRequest:
      return "sign-on";
    case FrameKind::kWritePacket:
      return "write";
    case FrameKind::kReadPacket:
      return "read";
    case FrameKind::kBreakPacket:
      return "break";
  }
  return "";
}

}  // namespace

LinkEvent DescribeRequest(const Frame& frame) {
  LinkEvent event;
  event.bytes = frame.bytes;
  event.frame = RequestName(frame.kind);
  if (frame.kind == FrameKind::kReadPacket || frame.kind == FrameKind::kWritePacket) {
    const std::string_view payload = RequestPayload(frame.bytes);
    event.register_id = RequestRegister(payload);
    if (frame.kind == FrameKind::kWritePacket) event.value = WriteValue(payload);
  }
  return event;
}

LinkEvent DescribeReply(std::string_view bytes, const std::string& answered_register,
                        const std::string& server_status) {
  LinkEvent event;
  event.sent = true;
  event.bytes = std::string(bytes);
  event.register_id = answered_register;
  event.server_status = server_status;
  if (bytes.size() == 1 && bytes[0] == kAck) {
    event.frame = "ack";
  } else if (bytes.size() == 1 && bytes[0] == kNak) {
    event.frame = "nak";
  } else if (bytes.size() >= 2 && bytes[0] == kStx && bytes[1] == '(') {
    event.frame = "data";
    event.value = WriteValue(bytes);
  } else if (bytes.substr(0, 2) == "/M") {
    event.frame = "sign-on";
  }
  return event;
}

}  // namespace ardvane

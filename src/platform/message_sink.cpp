/*
 * Writes each message box as one flushed line. The sink holds out by reference, so out must
 * outlive it.
 */
#include "platform/message_sink.h"

namespace ardvane {

MessageSink LineMessageSink(std::ostream& out) {
  return [&out](MessageKind kind, const std::string& text) {
    out << (kind == MessageKind::kError ? "error: " : "message: ") << text << std::endl;
  };
}

}  // namespace ardvane

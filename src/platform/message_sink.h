#ifndef ARDVANE_PLATFORM_MESSAGE_SINK_H_
#define ARDVANE_PLATFORM_MESSAGE_SINK_H_

#include <functional>
#include <ostream>
#include <string>

namespace ardvane {

// The two kinds of box the meter shows: a message with a fixed text, and the error box of a
// failed conversion.
enum class MessageKind { kMessage, kError };

// Where the host's message boxes go: a modal box in the window, a line on a stream otherwise.
using MessageSink = std::function<void(MessageKind kind, const std::string& text)>;

// Writes each box as one line, "message: TEXT" or "error: TEXT", and flushes it.
MessageSink LineMessageSink(std::ostream& out);

}  // namespace ardvane

#endif  // ARDVANE_PLATFORM_MESSAGE_SINK_H_

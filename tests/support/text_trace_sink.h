#ifndef ARDVANE_TESTS_SUPPORT_TEXT_TRACE_SINK_H_
#define ARDVANE_TESTS_SUPPORT_TEXT_TRACE_SINK_H_

#include <string>
#include <string_view>

#include "trace/trace_sink.h"

namespace ardvane::testing {

// A trace sink in memory that takes lines while `full` is false and refuses them (and has no
// room) while it is true, as a full disk would.
class TextTraceSink : public TraceSink {
 public:
  bool Append(std::string_view lines) override {
    ++appends;
    if (full) return false;
    text += lines;
    return true;
  }
  bool HasRoom(std::size_t /*bytes*/) const override { return !full; }
  std::string LastError() const override { return full ? "No space left on device" : ""; }

  std::string text;
  bool full = false;
  int appends = 0;
};

}  // namespace ardvane::testing

#endif  // ARDVANE_TESTS_SUPPORT_TEXT_TRACE_SINK_H_

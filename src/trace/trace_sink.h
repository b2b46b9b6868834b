#ifndef ARDVANE_TRACE_TRACE_SINK_H_
#define ARDVANE_TRACE_TRACE_SINK_H_

#include <string>
#include <string_view>

namespace ardvane {

// Where the trace's lines end up: a file, or stderr.
class TraceSink {
 public:
  virtual ~TraceSink() = default;

  // Appends whole lines, all of them or none: true when every byte is out; false when none
  // of them stays behind (the reason in LastError()), so that the output still ends with a
  // whole line.
  virtual bool Append(std::string_view lines) = 0;
  // Whether bytes more would fit now, as far as can be told beforehand: after a refusal, lines
  // are tried again only once there is room for many, not just for the next few.
  virtual bool HasRoom(std::size_t bytes) const = 0;
  virtual std::string LastError() const = 0;
};

}  // namespace ardvane

#endif  // ARDVANE_TRACE_TRACE_SINK_H_

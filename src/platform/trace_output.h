#ifndef ARDVANE_PLATFORM_TRACE_OUTPUT_H_
#define ARDVANE_PLATFORM_TRACE_OUTPUT_H_

#include <QTimer>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "platform/trace_file.h"
#include "trace/trace_log.h"

namespace ardvane {

// Where --trace writes: its file (or stderr) and the log of records on their way there,
// flushed every tenth of a second and at the end. When the file stops taking records (a full
// disk) and when it takes them again, a line on the program's log says so, once each.
class TraceOutput {
 public:
  // Told the same in a few words, for a status bar: "Trace stopped: REASON", "Trace resumed:
  // N records lost".
  using StateFunction = std::function<void(const std::string& text)>;

  TraceOutput() = default;
  TraceOutput(const TraceOutput&) = delete;
  TraceOutput& operator=(const TraceOutput&) = delete;

  // Opens the file name names, emptied; messages go to log. False, after a line on the log,
  // when it cannot be written or is not a regular file.
  bool Open(const std::string& name, std::ostream& log, StateFunction on_state = {});
  TraceLog& Log() { return *log_; }

 private:
  TraceFile file_;
  std::unique_ptr<TraceLog> log_;
  QTimer flush_timer_;
};

}  // namespace ardvane

#endif  // ARDVANE_PLATFORM_TRACE_OUTPUT_H_

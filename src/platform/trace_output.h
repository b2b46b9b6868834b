#ifndef ARDVANE_PLATFORM_TRACE_OUTPUT_H_
#define ARDVANE_PLATFORM_TRACE_OUTPUT_H_

#include <QTimer>
#include <fstream>
#include <ostream>
#include <string>

namespace ardvane {

// Where --trace writes: a file, or stderr for "-". The stream is flushed every tenth of a
// second, so that a harness following the file sees each record soon, without a write for
// every record.
class TraceOutput {
 public:
  TraceOutput() = default;
  TraceOutput(const TraceOutput&) = delete;
  TraceOutput& operator=(const TraceOutput&) = delete;

  // Opens (truncates) the file name names. False, after a line on stderr, when it cannot be
  // written.
  bool Open(const std::string& name);
  std::ostream& Stream() { return *out_; }

 private:
  std::ofstream file_;
  std::ostream* out_ = nullptr;
  QTimer flush_timer_;
};

}  // namespace ardvane

#endif  // ARDVANE_PLATFORM_TRACE_OUTPUT_H_

#ifndef ARDVANE_PLATFORM_TRACE_FILE_H_
#define ARDVANE_PLATFORM_TRACE_FILE_H_

#include <string>
#include <string_view>

#include "trace/trace_sink.h"

namespace ardvane {

// The file --trace names, or stderr for "-". Only a regular file is written, and never through
// a symbolic link: a link planted where the trace is to go must not lead to another file. A
// batch of lines the file cannot take whole (a full disk) is cut off again, so that the file
// ends with a whole line.
class TraceFile : public TraceSink {
 public:
  TraceFile() = default;
  ~TraceFile() override;
  TraceFile(const TraceFile&) = delete;
  TraceFile& operator=(const TraceFile&) = delete;

  // Opens name and empties it, creating it when it is missing; "" when it is open, or why it
  // cannot be written ("it is a symbolic link", "Permission denied", ...).
  std::string Open(const std::string& name);

  bool Append(std::string_view lines) override;
  // The room left on the file's file system; stderr is always tried.
  bool HasRoom(std::size_t bytes) const override;
  std::string LastError() const override { return error_; }

 private:
  int fd_ = -1;
  // A file of our own, which a failed batch may be cut back from; stderr is not.
  bool owned_ = false;
  std::string error_;
};

}  // namespace ardvane

#endif  // ARDVANE_PLATFORM_TRACE_FILE_H_

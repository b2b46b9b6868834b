#ifndef ARDVANE_TRACE_TRACE_LOG_H_
#define ARDVANE_TRACE_TRACE_LOG_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "trace/trace_sink.h"

namespace ardvane {

// The trace's records on their way to the sink, shared by every writer of one output. Records
// wait in memory, whole, and go out together at each Flush (or as soon as they fill a batch),
// so that a harness following the file sees them soon at little cost and the file only ever
// holds whole lines.
//
// When the sink refuses a batch (a full disk), its records are lost: the log counts them and
// says so once. Each later Flush tries again once the sink has room for a whole batch, so that
// a disk with a few bytes to spare does not stop and resume the trace again and again; the
// first batch the sink takes starts with a record of how many were lost before it:
//   {"t":5230,"event":"lost","records":42}
// its "t" that of the last record lost.
class TraceLog {
 public:
  struct Listener {
    // The sink refused records, for the reason given; not told again until it takes some.
    std::function<void(const std::string& reason)> stopped;
    // The sink takes records again; lost records went missing meanwhile.
    std::function<void(std::int64_t lost)> resumed;
  };

  explicit TraceLog(TraceSink& sink, Listener listener = {})
      : sink_(sink), listener_(std::move(listener)) {}
  ~TraceLog() { Flush(); }
  TraceLog(const TraceLog&) = delete;
  TraceLog& operator=(const TraceLog&) = delete;

  // Takes one record, without its line end; t_ms is the "t" it carries.
  void Add(std::int64_t t_ms, std::string_view record);
  // Hands the waiting records to the sink, after the record of a loss when there was one.
  void Flush();

 private:
  // Counts the waiting records as lost and lets them go.
  void LoseBatch();

  TraceSink& sink_;
  Listener listener_;
  std::string batch_;
  std::int64_t batch_records_ = 0;
  // The "t" of the batch's last record, and of the last record lost.
  std::int64_t batch_t_ms_ = 0;
  std::int64_t lost_t_ms_ = 0;
  std::int64_t lost_ = 0;
};

}  // namespace ardvane

#endif  // ARDVANE_TRACE_TRACE_LOG_H_

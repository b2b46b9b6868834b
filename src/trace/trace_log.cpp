/*
 * Gathers records into one string and hands it to the sink at Flush. A batch the sink refuses is
 * counted as lost, and the first batch it accepts afterwards gets a lost record put in front.
 */
#include "trace/trace_log.h"

namespace ardvane {

namespace {

// Records wait until they fill this much, at most: a busy link costs few writes and little
// memory.
constexpr std::size_t kBatchBytes = 64 * 1024;

}  // namespace

void TraceLog::Add(std::int64_t t_ms, std::string_view record) {
  batch_ += record;
  batch_ += '\n';
  ++batch_records_;
  batch_t_ms_ = t_ms;
  if (batch_.size() >= kBatchBytes) Flush();
}

void TraceLog::Flush() {
  if (batch_records_ == 0 && lost_ == 0) return;
  if (lost_ > 0) {
    if (!sink_.HasRoom(kBatchBytes)) {
      LoseBatch();
      return;
    }
    batch_.insert(0, "{\"t\":" + std::to_string(lost_t_ms_) +
                         ",\"event\":\"lost\",\"records\":" + std::to_string(lost_) + "}\n");
  }
  if (!sink_.Append(batch_)) {
    // Only the refusal that starts a loss notifies stopped; refusals while lost_ is already above
    // zero stay silent.
    const bool first = lost_ == 0;
    LoseBatch();
    if (first && listener_.stopped) listener_.stopped(sink_.LastError());
    return;
  }
  batch_.clear();
  batch_records_ = 0;
  if (lost_ == 0) return;
  const std::int64_t lost = lost_;
  lost_ = 0;
  if (listener_.resumed) listener_.resumed(lost);
}

void TraceLog::LoseBatch() {
  // An empty batch leaves the earlier lost time alone, so the lost record's t stays that of the
  // last real record lost.
  if (batch_records_ > 0) lost_t_ms_ = batch_t_ms_;
  lost_ += batch_records_;
  batch_.clear();
  batch_records_ = 0;
}

}  // namespace ardvane

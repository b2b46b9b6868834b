/*
 * Opens the trace file, then wraps it in a TraceLog. The log's listener reports the file stopping
 * and resuming on the program's log and, if given, to on_state. A timer flushes the log every 100
 * ms. Log may be used only after Open succeeds, since log_ is made only here.
 */
#include "platform/trace_output.h"

#include <ostream>

namespace ardvane {

namespace {

constexpr int kFlushMs = 100;

}  // namespace

bool TraceOutput::Open(const std::string& name, std::ostream& log, StateFunction on_state) {
  if (const std::string refused = file_.Open(name); !refused.empty()) {
    log << "ardvane: cannot write the trace '" << name << "': " << refused << std::endl;
    return false;
  }
  TraceLog::Listener listener;
  // These lambdas hold a reference to log, so that stream must outlive this object; name and
  // on_state are copied.
  listener.stopped = [name, &log, on_state](const std::string& reason) {
    log << "ardvane: the trace '" << name << "' stopped (" << reason
        << "): records are lost until it can be written again" << std::endl;
    if (on_state) on_state("Trace stopped: " + reason);
  };
  listener.resumed = [name, &log, on_state](std::int64_t lost) {
    log << "ardvane: the trace '" << name << "' resumed after " << lost << " lost records"
        << std::endl;
    if (on_state) on_state("Trace resumed: " + std::to_string(lost) + " records lost");
  };
  log_ = std::make_unique<TraceLog>(file_, std::move(listener));
  // The timer is connected only after log_ exists, so a tick never finds it empty.
  QObject::connect(&flush_timer_, &QTimer::timeout, [this] { log_->Flush(); });
  flush_timer_.start(kFlushMs);
  return true;
}

}  // namespace ardvane

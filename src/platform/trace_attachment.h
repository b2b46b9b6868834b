#ifndef ARDVANE_PLATFORM_TRACE_ATTACHMENT_H_
#define ARDVANE_PLATFORM_TRACE_ATTACHMENT_H_

#include "trace/link_monitor.h"
#include "trace/trace_log.h"
#include "trace/trace_writer.h"

namespace ardvane {

// A meter's link monitor writing to a trace, from construction to destruction.
class TraceAttachment {
 public:
  // number: the meter's number in a fleet, written into each record; 0 for a lone meter.
  TraceAttachment(LinkMonitor& monitor, TraceLog& log, int number);
  ~TraceAttachment();
  TraceAttachment(const TraceAttachment&) = delete;
  TraceAttachment& operator=(const TraceAttachment&) = delete;

 private:
  LinkMonitor& monitor_;
  TraceWriter writer_;
};

}  // namespace ardvane

#endif  // ARDVANE_PLATFORM_TRACE_ATTACHMENT_H_

/*
 * Attaches the writer to the monitor for exactly the lifetime of this object.
 */
#include "platform/trace_attachment.h"

namespace ardvane {

TraceAttachment::TraceAttachment(LinkMonitor& monitor, TraceLog& log, int number)
    : monitor_(monitor), writer_(log, number) {
  monitor_.Add(writer_);
}

TraceAttachment::~TraceAttachment() { monitor_.Remove(writer_); }

}  // namespace ardvane

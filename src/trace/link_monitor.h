#ifndef ARDVANE_TRACE_LINK_MONITOR_H_
#define ARDVANE_TRACE_LINK_MONITOR_H_

#include <cstdint>
#include <vector>

#include "core/host.h"
#include "trace/link_observer.h"

namespace ardvane {

// Hands the events of one meter's link and token driver to its observers, stamped with the
// milliseconds since the meter started on the host's clock (so that a run on virtual time is
// reproducible). Reporters ask Watched() first, so that nothing is built for nobody.
class LinkMonitor {
 public:
  explicit LinkMonitor(Host& host);

  // An observer stays added until it is removed; it must outlive its membership.
  void Add(LinkObserver& observer);
  void Remove(LinkObserver& observer);
  bool Watched() const { return !observers_.empty(); }

  void Report(LinkEvent event);
  void Report(TokenEvent event);

 private:
  std::int64_t Now() const { return host_.MonotonicMs() - origin_ms_; }

  Host& host_;
  std::int64_t origin_ms_;
  std::vector<LinkObserver*> observers_;
};

}  // namespace ardvane

#endif  // ARDVANE_TRACE_LINK_MONITOR_H_

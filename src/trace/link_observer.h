#ifndef ARDVANE_TRACE_LINK_OBSERVER_H_
#define ARDVANE_TRACE_LINK_OBSERVER_H_

#include "trace/link_event.h"

namespace ardvane {

// Watches what the meter's link and token driver do, on the event thread, as it happens. An
// observer only looks: it changes nothing the meter sends or stores.
class LinkObserver {
 public:
  virtual ~LinkObserver() = default;
  virtual void OnLinkEvent(const LinkEvent& event) = 0;
  virtual void OnTokenEvent(const TokenEvent& event) = 0;
};

}  // namespace ardvane

#endif  // ARDVANE_TRACE_LINK_OBSERVER_H_

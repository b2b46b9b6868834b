/*
 * Stamps each link or token event with milliseconds since construction on the host's monotonic
 * clock, then passes it to every added observer in the order they were added.
 */
#include "trace/link_monitor.h"

#include <algorithm>

namespace ardvane {

// The origin is read once here, so the first event reported right away carries a t near 0.
LinkMonitor::LinkMonitor(Host& host) : host_(host), origin_ms_(host.MonotonicMs()) {}

void LinkMonitor::Add(LinkObserver& observer) { observers_.push_back(&observer); }

void LinkMonitor::Remove(LinkObserver& observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), &observer), observers_.end());
}

void LinkMonitor::Report(LinkEvent event) {
  event.t_ms = Now();
  // By index: an observer may remove itself while it is told.
  for (std::size_t i = 0; i < observers_.size(); ++i) observers_[i]->OnLinkEvent(event);
}

void LinkMonitor::Report(TokenEvent event) {
  event.t_ms = Now();
  for (std::size_t i = 0; i < observers_.size(); ++i) observers_[i]->OnTokenEvent(event);
}

}  // namespace ardvane

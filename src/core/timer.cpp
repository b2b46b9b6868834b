/*
 * Passes a timer's enabled flag and interval to the host as soon as either value actually changes;
 * a timer built enabled reaches the host only once Begin is called.
 */
#include "core/timer.h"

#include "core/host.h"

namespace ardvane {

Timer::Timer(Host& host, TimerId id, std::string name, int interval_ms, bool enabled)
    : host_(host), id_(id), name_(std::move(name)), interval_ms_(interval_ms), enabled_(enabled) {}

void Timer::SetEnabled(bool enabled) {
  // Setting the same value again returns before any host call.
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (enabled_) {
    host_.StartTimer(id_, interval_ms_);
  } else {
    host_.StopTimer(id_);
  }
}

void Timer::SetInterval(int interval_ms) {
  if (interval_ms == interval_ms_) return;
  interval_ms_ = interval_ms;
  if (enabled_) host_.StartTimer(id_, interval_ms_);
}

void Timer::Begin() {
  if (enabled_) host_.StartTimer(id_, interval_ms_);
}

}  // namespace ardvane

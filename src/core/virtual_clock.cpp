/*
 * Simulates the timers with a due time, interval and sequence number for each timer. Advance and
 * FireNext pick the earliest running timer that is due, set the clock to its due time, reschedule
 * it one interval later and then call the fire callback, which may start or stop timers in turn.
 */
#include "core/virtual_clock.h"

#include <algorithm>
#include <limits>

namespace ardvane {

void VirtualClock::Start(TimerId id, int interval_ms) {
  Schedule& schedule = schedules_[static_cast<int>(id)];
  // A timer with no interval never ticks.
  schedule.running = interval_ms > 0;
  schedule.interval_ms = interval_ms;
  // The due time counts from the current virtual time, so restarting a running timer pushes its
  // next tick back a full interval.
  schedule.due_ms = now_ms_ + interval_ms;
  // A fresh sequence number puts this timer after any timers due at the same moment.
  schedule.order = next_order_++;
}

void VirtualClock::Stop(TimerId id) { schedules_[static_cast<int>(id)].running = false; }

bool VirtualClock::Running(TimerId id) const { return schedules_[static_cast<int>(id)].running; }

void VirtualClock::Advance(std::int64_t ms, const FireFunction& fire) {
  // The end is fixed before anything fires, so ticks that handlers schedule past it wait for a
  // later call.
  std::int64_t end = now_ms_ + ms;
  while (auto id = NextDue(end)) FireTimer(*id, fire);
  // A handler that waits with events running may have moved time past the end already.
  now_ms_ = std::max(now_ms_, end);
}

bool VirtualClock::FireNext(const FireFunction& fire) {
  auto id = NextDue(std::numeric_limits<std::int64_t>::max());
  if (!id) return false;
  FireTimer(*id, fire);
  return true;
}

std::optional<TimerId> VirtualClock::NextDue(std::int64_t limit_ms) const {
  std::optional<TimerId> next;
  for (int i = 0; i < kTimerCount; ++i) {
    const Schedule& s = schedules_[i];
    if (!s.running || s.due_ms > limit_ms) continue;
    if (next) {
      const Schedule& best = schedules_[static_cast<int>(*next)];
      // On a tie in due time, the smaller sequence number wins.
      if (s.due_ms > best.due_ms || (s.due_ms == best.due_ms && s.order > best.order)) continue;
    }
    next = static_cast<TimerId>(i);
  }
  return next;
}

void VirtualClock::FireTimer(TimerId id, const FireFunction& fire) {
  Schedule& schedule = schedules_[static_cast<int>(id)];
  now_ms_ = schedule.due_ms;
  // Adding the interval to the due time, not to now, keeps ticks on a fixed grid: with a 250 ms
  // interval, a tick due at 1000 is next due at 1250.
  schedule.due_ms += schedule.interval_ms;
  schedule.order = next_order_++;
  fire(id);
}

}  // namespace ardvane

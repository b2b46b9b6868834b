#ifndef ARDVANE_PLATFORM_VIRTUAL_TIMER_BACKEND_H_
#define ARDVANE_PLATFORM_VIRTUAL_TIMER_BACKEND_H_

#include "core/virtual_clock.h"
#include "platform/timer_backend.h"

namespace ardvane {

// Simulated time: the meter's timers run on a virtual clock that a wait advances at once, so
// hours of consumption take milliseconds. Serial bytes and other Qt events still arrive in
// real time.
class VirtualTimerBackend : public TimerBackend {
 public:
  explicit VirtualTimerBackend(FireFunction fire) : fire_(std::move(fire)) {}

  void Start(TimerId id, int interval_ms) override { clock_.Start(id, interval_ms); }
  void Stop(TimerId id) override { clock_.Stop(id); }
  // Delivers pending Qt events, then fires the next due timer (or, with no timer running,
  // waits for an event).
  void ProcessEvents() override;
  void Wait(int ms) override;
  std::int64_t NowMs() override { return clock_.Now(); }

 private:
  FireFunction fire_;
  VirtualClock clock_;
};

}  // namespace ardvane

#endif  // ARDVANE_PLATFORM_VIRTUAL_TIMER_BACKEND_H_

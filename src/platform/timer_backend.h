#ifndef ARDVANE_PLATFORM_TIMER_BACKEND_H_
#define ARDVANE_PLATFORM_TIMER_BACKEND_H_

#include <cstdint>
#include <functional>

#include "core/timer_id.h"

namespace ardvane {

// How the host keeps time: the meter's eight timers, the event loop's waits and the
// monotonic clock. Real time in the window and the headless program, simulated time with
// --virtual-time.
class TimerBackend {
 public:
  using FireFunction = std::function<void(TimerId)>;

  virtual ~TimerBackend() = default;

  // (Re)starts a periodic timer; each tick calls the fire function given at construction.
  virtual void Start(TimerId id, int interval_ms) = 0;
  virtual void Stop(TimerId id) = 0;

  // Lets pending events run, waiting for at least one.
  virtual void ProcessEvents() = 0;

  // Lets the event loop and the timers run for ms milliseconds.
  virtual void Wait(int ms) = 0;

  virtual std::int64_t NowMs() = 0;
};

}  // namespace ardvane

#endif  // ARDVANE_PLATFORM_TIMER_BACKEND_H_

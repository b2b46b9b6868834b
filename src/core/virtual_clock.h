#ifndef ARDVANE_CORE_VIRTUAL_CLOCK_H_
#define ARDVANE_CORE_VIRTUAL_CLOCK_H_

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "core/timer_id.h"

namespace ardvane {

// Simulated time for the meter's timers: hours of timer ticks cost microseconds. Used by the
// tests' fake host and by the headless program's --virtual-time.
class VirtualClock {
 public:
  using FireFunction = std::function<void(TimerId)>;

  std::int64_t Now() const { return now_ms_; }

  void Start(TimerId id, int interval_ms);
  void Stop(TimerId id);
  bool Running(TimerId id) const;

  // Moves time forward by ms, firing every tick that falls due on the way, in time order
  // (timers due at the same moment in the order they were scheduled).
  void Advance(std::int64_t ms, const FireFunction& fire);

  // Moves time to the next due tick and fires it. Returns false when no timer runs.
  bool FireNext(const FireFunction& fire);

 private:
  struct Schedule {
    bool running = false;
    int interval_ms = 0;
    std::int64_t due_ms = 0;
    std::uint64_t order = 0;
  };

  // The timer due first, if any is due at or before limit_ms.
  std::optional<TimerId> NextDue(std::int64_t limit_ms) const;
  void FireTimer(TimerId id, const FireFunction& fire);

  std::int64_t now_ms_ = 0;
  std::uint64_t next_order_ = 0;
  std::array<Schedule, kTimerCount> schedules_{};
};

}  // namespace ardvane

#endif  // ARDVANE_CORE_VIRTUAL_CLOCK_H_

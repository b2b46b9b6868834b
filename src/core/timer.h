#ifndef ARDVANE_CORE_TIMER_H_
#define ARDVANE_CORE_TIMER_H_

#include <string>

#include "core/timer_id.h"

namespace ardvane {

class Host;

// One of the meter's timers: an interval and an enabled state, scheduled by the host.
// Enabling a running timer changes nothing; disabling stops it; a new interval restarts a
// running timer with that interval.
class Timer {
 public:
  Timer(Host& host, TimerId id, std::string name, int interval_ms, bool enabled = false);
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  TimerId Id() const { return id_; }
  const std::string& Name() const { return name_; }
  bool Enabled() const { return enabled_; }
  int Interval() const { return interval_ms_; }

  void SetEnabled(bool enabled);
  void SetInterval(int interval_ms);

  // Schedules the timer with the host when it was created enabled.
  void Begin();

 private:
  Host& host_;
  TimerId id_;
  std::string name_;
  int interval_ms_;
  bool enabled_;
};

}  // namespace ardvane

#endif  // ARDVANE_CORE_TIMER_H_

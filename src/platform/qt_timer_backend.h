#ifndef ARDVANE_PLATFORM_QT_TIMER_BACKEND_H_
#define ARDVANE_PLATFORM_QT_TIMER_BACKEND_H_

#include <QTimer>
#include <array>

#include "platform/timer_backend.h"

namespace ardvane {

// Real time: one QTimer per meter timer, the Qt event loop and the steady clock.
class QtTimerBackend : public TimerBackend {
 public:
  explicit QtTimerBackend(FireFunction fire);

  void Start(TimerId id, int interval_ms) override;
  void Stop(TimerId id) override;
  void ProcessEvents() override;
  void Wait(int ms) override;
  std::int64_t NowMs() override;

 private:
  FireFunction fire_;
  std::array<QTimer, kTimerCount> timers_;
};

}  // namespace ardvane

#endif  // ARDVANE_PLATFORM_QT_TIMER_BACKEND_H_

#ifndef ARDVANE_CORE_EVENT_LOOP_H_
#define ARDVANE_CORE_EVENT_LOOP_H_

#include <functional>

#include "core/host.h"
#include "core/timer.h"

namespace ardvane {

// How handlers run on the host's one event thread: each to its end, a conversion error that
// ends one shown in the error box, and the one wait during which other handlers run.
class EventLoop {
 public:
  explicit EventLoop(Host& host);

  // What runs as each outermost handler begins and ends (ends: also before a wait with events
  // running, and before a conversion error is shown).
  void SetHandlerBounds(std::function<void()> begins, std::function<void()> ends);

  // Runs a handler; a conversion error that ends it is shown in the error box. Nested
  // handlers (a rule run by a setter inside another handler) end their caller as well.
  void Dispatch(const std::function<void()>& handler);

  // Waits for the given time while the event loop keeps running: timer ticks, keys and serial
  // frames are handled meanwhile, each as a handler of its own. A wait started during another
  // shares its timer, and its end ends the other as well.
  void DelayWithEvents(int milliseconds);
  // The tick that ends the wait.
  void DelayLoopTimerTimer();

  Timer DelayLoopTimer;

 private:
  Host& host_;
  std::function<void()> begins_;
  std::function<void()> ends_;
  int dispatch_depth_ = 0;
};

}  // namespace ardvane

#endif  // ARDVANE_CORE_EVENT_LOOP_H_

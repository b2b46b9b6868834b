#include "core/event_loop.h"

#include <utility>

#include "core/conversion_error.h"

namespace ardvane {

EventLoop::EventLoop(Host& host)
    : DelayLoopTimer(host, TimerId::kDelayLoop, "DelayLoopTimer", 1000), host_(host) {}

void EventLoop::SetHandlerBounds(std::function<void()> begins, std::function<void()> ends) {
  begins_ = std::move(begins);
  ends_ = std::move(ends);
}

void EventLoop::Dispatch(const std::function<void()>& handler) {
  if (dispatch_depth_ > 0) {
    handler();
    return;
  }
  ++dispatch_depth_;
  if (begins_) begins_();
  try {
    handler();
  } catch (const ConversionError& error) {
    --dispatch_depth_;
    if (ends_) ends_();
    host_.ShowError(error.what());
    return;
  }
  --dispatch_depth_;
  if (ends_) ends_();
}

void EventLoop::DelayWithEvents(int milliseconds) {
  // A timer without an interval never ticks: such a wait would never end.
  if (milliseconds <= 0) return;
  DelayLoopTimer.SetInterval(milliseconds);
  DelayLoopTimer.SetEnabled(true);
  // The waiting handler's part so far ends here, and the events handled meanwhile are
  // outermost handlers: an error shown in one ends that one only, not the handler that waits.
  const int depth = std::exchange(dispatch_depth_, 0);
  const bool bounded = depth > 0 && ends_ && begins_;
  if (bounded) ends_();
  while (DelayLoopTimer.Enabled()) host_.ProcessEvents();
  if (bounded) begins_();
  dispatch_depth_ = depth;
}

void EventLoop::DelayLoopTimerTimer() { DelayLoopTimer.SetEnabled(false); }

}  // namespace ardvane

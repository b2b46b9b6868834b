#ifndef ARDVANE_CORE_EVENT_LOOP_H_
#define ARDVANE_CORE_EVENT_LOOP_H_

#include <functional>
#include <memory>
#include <vector>

#include "core/handler_strand.h"
#include "core/host.h"
#include "core/timer.h"

namespace ardvane {

// How handlers run on the host's one event thread: each to its end, an exception that ends
// one shown in the error box, and the one wait during which other handlers run.
//
// Each outermost handler runs on a strand of its own (a stack that can be left and taken up
// again), so that a wait with events running is a continuation, not a nested event loop: the
// waiting handler is set aside, the host's loop goes on, and the tick that ends the wait takes
// the handler up again. A wait of one meter (or one script client) never holds up another's.
class EventLoop {
 public:
  explicit EventLoop(Host& host);
  ~EventLoop();
  EventLoop(const EventLoop&) = delete;
  EventLoop& operator=(const EventLoop&) = delete;

  // What runs as each outermost handler begins and ends (ends: also before a wait with events
  // running, and before an error that ends it is shown).
  void SetHandlerBounds(std::function<void()> begins, std::function<void()> ends);

  // Runs a handler; an exception that ends it is shown in the error box. Nested handlers (a
  // rule run by a setter inside another handler) end their caller as well. Returns once the
  // handler ended or waits with events running (Busy() then tells).
  void Dispatch(const std::function<void()>& handler);

  // Waits for the given time while the event loop keeps running: timer ticks, keys and serial
  // frames are handled meanwhile, each as a handler of its own. A wait started during another
  // shares its timer, and its end ends the other as well.
  void DelayWithEvents(int milliseconds);
  // The tick that ends the wait.
  void DelayLoopTimerTimer();

  // Whether a handler waits with events running.
  bool Busy() const { return !waiting_.empty(); }
  // Calls done once no handler waits: at once when none does.
  void WhenIdle(std::function<void()> done);
  // Drops the waiting handlers: their stacks unwind and the rest of them never runs.
  void DropWaiting();

  Timer DelayLoopTimer;

 private:
  // Runs a handler between the bounds and reports the exception that ends it.
  void RunBounded(const std::function<void()>& handler);
  // Takes up the waiting handlers, newest first, while the delay timer stays off.
  void ResumeWaiting();
  void Resume(HandlerStrand& strand);

  Host& host_;
  std::function<void()> begins_;
  std::function<void()> ends_;
  int dispatch_depth_ = 0;
  // The strand whose handler runs now, or nullptr.
  HandlerStrand* current_ = nullptr;
  HandlerStrand::Stacks stacks_;
  // The handlers set aside by a wait, oldest first.
  std::vector<HandlerStrand*> waiting_;
  // The strands of handlers that have not ended.
  std::vector<std::unique_ptr<HandlerStrand>> set_aside_;
  std::vector<std::function<void()>> when_idle_;
};

}  // namespace ardvane

#endif  // ARDVANE_CORE_EVENT_LOOP_H_

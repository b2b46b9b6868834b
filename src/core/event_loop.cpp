#include "core/event_loop.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

namespace ardvane {

EventLoop::EventLoop(Host& host)
    : DelayLoopTimer(host, TimerId::kDelayLoop, "DelayLoopTimer", 1000), host_(host) {}

EventLoop::~EventLoop() { DropWaiting(); }

void EventLoop::SetHandlerBounds(std::function<void()> begins, std::function<void()> ends) {
  begins_ = std::move(begins);
  ends_ = std::move(ends);
}

void EventLoop::Dispatch(const std::function<void()>& handler) {
  if (dispatch_depth_ > 0) {
    handler();
    return;
  }
  auto strand = std::make_unique<HandlerStrand>(stacks_, [this, handler] { RunBounded(handler); });
  Resume(*strand);
  if (!strand->Ended()) set_aside_.push_back(std::move(strand));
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
  if (current_ != nullptr) {
    waiting_.push_back(current_);
    current_->Leave();
  } else {
    // Called from outside any handler (a test's direct call): the host's events run here.
    while (DelayLoopTimer.Enabled()) host_.ProcessEvents();
  }
  if (bounded) begins_();
  dispatch_depth_ = depth;
}

void EventLoop::DelayLoopTimerTimer() {
  DelayLoopTimer.SetEnabled(false);
  ResumeWaiting();
}

void EventLoop::WhenIdle(std::function<void()> done) {
  if (Busy()) {
    when_idle_.push_back(std::move(done));
  } else {
    done();
  }
}

void EventLoop::DropWaiting() {
  waiting_.clear();
  // Each strand unwinds its stack as it goes.
  std::vector<std::unique_ptr<HandlerStrand>> strands = std::move(set_aside_);
  strands.clear();
  when_idle_.clear();
}

void EventLoop::RunBounded(const std::function<void()>& handler) {
  ++dispatch_depth_;
  if (begins_) begins_();
  std::string error;
  try {
    handler();
  } catch (const std::exception& caught) {
    error = caught.what();
    if (error.empty()) error = "Error";
  } catch (...) {
    HandlerStrand::RethrowIfUnwinding();
    error = "Unexpected error";
  }
  --dispatch_depth_;
  // The saves held for the handler are made whatever ended it.
  if (ends_) ends_();
  if (!error.empty()) host_.ShowError(error);
}

void EventLoop::ResumeWaiting() {
  // A wait that ends takes up the newest waiting handler; one that ends without waiting
  // again ends the wait it was started in as well, as the one delay timer is off.
  while (!DelayLoopTimer.Enabled() && !waiting_.empty()) {
    HandlerStrand* strand = waiting_.back();
    waiting_.pop_back();
    Resume(*strand);
    if (strand->Ended()) {
      std::erase_if(set_aside_, [strand](const auto& owned) { return owned.get() == strand; });
    }
  }
  if (Busy()) return;
  std::vector<std::function<void()>> done = std::move(when_idle_);
  when_idle_.clear();
  for (const auto& call : done) call();
}

void EventLoop::Resume(HandlerStrand& strand) {
  HandlerStrand* previous = std::exchange(current_, &strand);
  const int depth = std::exchange(dispatch_depth_, 0);
  strand.Resume();
  dispatch_depth_ = depth;
  current_ = previous;
}

}  // namespace ardvane

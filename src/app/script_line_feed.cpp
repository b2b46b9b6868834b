/*
 * Splits incoming bytes into lines, queues them and runs them one at a time. A line whose run
 * returns an after function pauses the queue until its resume is called. The at_once flag covers a
 * resume that comes during after itself: it just clears the pause and leaves this loop to go on,
 * instead of nesting another RunWaiting.
 */
#include "app/script_line_feed.h"

namespace ardvane {

ScriptLineFeed::ScriptLineFeed(RunLineFunction run_line, LineEndFunction line_end)
    : run_line_(std::move(run_line)), line_end_(std::move(line_end)) {}

void ScriptLineFeed::Receive(std::string_view bytes) {
  if (stopped_) return;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    const std::string_view piece = bytes.substr(0, end);
    // The rest of an overlong line is dropped as it arrives, so memory stays bounded; the line is
    // queued as nullopt.
    if (partial_.size() + piece.size() > kMaxLineLength) {
      overlong_ = true;
      partial_.clear();
    } else if (!overlong_) {
      partial_ += piece;
    }
    if (end == std::string_view::npos) break;
    waiting_bytes_ += partial_.size() + 1;
    if (overlong_) {
      waiting_.emplace_back(std::nullopt);
    } else {
      waiting_.emplace_back(std::move(partial_));
    }
    partial_.clear();
    overlong_ = false;
    bytes.remove_prefix(end + 1);
  }
  RunWaiting();
}

void ScriptLineFeed::End() {
  if (!partial_.empty() || overlong_) Receive("\n");
}

void ScriptLineFeed::RunWaiting() {
  // Guards against nesting when a callback feeds more bytes mid-run.
  if (running_ || paused_) return;
  running_ = true;
  while (!waiting_.empty() && !stopped_ && !paused_) {
    const std::optional<std::string> line = std::move(waiting_.front());
    waiting_.pop_front();
    waiting_bytes_ -= (line ? line->size() : 0) + 1;
    ++number_;
    LineRun run = line ? run_line_(*line)
                       : LineRun{"longer than " + std::to_string(kMaxLineLength) + " characters"};
    if (!run.after || !run.error.empty()) {
      EndLine(run.error);
      continue;
    }
    // The line ends, and the next one runs, once it is over; an end that comes at once goes
    // straight on.
    paused_ = true;
    auto at_once = std::make_shared<bool>(true);
    run.after([this, alive = std::weak_ptr<bool>(alive_), at_once] {
      // A resume that comes after the feed is destroyed finds the weak pointer expired.
      if (alive.expired()) return;
      paused_ = false;
      EndLine("");
      if (!*at_once) RunWaiting();
    });
    *at_once = false;
  }
  running_ = false;
  if (Idle() && idle_) idle_();
}

void ScriptLineFeed::EndLine(const std::string& error) {
  if (line_end_(error.empty() ? error : ScriptRunner::LineError(number_, error))) return;
  stopped_ = true;
  waiting_.clear();
  waiting_bytes_ = 0;
}

}  // namespace ardvane

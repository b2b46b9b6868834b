#include "app/script_line_feed.h"

#include "core/at_scope_end.h"

namespace ardvane {

ScriptLineFeed::ScriptLineFeed(RunLineFunction run_line, LineEndFunction line_end)
    : run_line_(std::move(run_line)), line_end_(std::move(line_end)) {}

void ScriptLineFeed::Receive(std::string_view bytes) {
  if (stopped_) return;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    const std::string_view piece = bytes.substr(0, end);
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
  if (running_) return;
  running_ = true;
  AtScopeEnd done([this] { running_ = false; });
  while (!waiting_.empty() && !stopped_) {
    const std::optional<std::string> line = std::move(waiting_.front());
    waiting_.pop_front();
    waiting_bytes_ -= (line ? line->size() : 0) + 1;
    ++number_;
    const std::string reason =
        line ? run_line_(*line) : "longer than " + std::to_string(kMaxLineLength) + " characters";
    if (!line_end_(reason.empty() ? reason : ScriptRunner::LineError(number_, reason))) {
      stopped_ = true;
      waiting_.clear();
      waiting_bytes_ = 0;
    }
  }
}

}  // namespace ardvane

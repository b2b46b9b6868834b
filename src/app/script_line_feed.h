#ifndef ARDVANE_APP_SCRIPT_LINE_FEED_H_
#define ARDVANE_APP_SCRIPT_LINE_FEED_H_

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/script_runner.h"

namespace ardvane {

// Script lines that arrive in pieces while the meter runs (standard input, a control
// connection), handed to a script runner one line at a time, in order. A line that arrives
// while an earlier one still runs (a wait, a handler that waits with events running) waits for
// it; the feed never blocks the event loop meanwhile, so other feeds and meters go on.
class ScriptLineFeed {
 public:
  // The longest line taken; a longer one is invalid.
  static constexpr std::size_t kMaxLineLength = 4096;

  // Called after each line with "" when it ran, or "line N: reason" when it is invalid (N
  // counts the lines of this feed from 1). Returning false stops the feed: the lines after
  // are dropped.
  using LineEndFunction = std::function<bool(const std::string& error)>;

  // What running a line gave.
  struct LineRun {
    // "" when it ran, otherwise the reason it is invalid.
    std::string error;
    // When set, the line is not over yet: it calls its argument once it is (its wait is up,
    // the handlers it started ended), and the next line waits till then.
    std::function<void(std::function<void()> resume)> after = nullptr;
  };

  // Runs one line (through a ScriptRunner's RunLine, or one that picks the runner of a
  // fleet's meter).
  using RunLineFunction = std::function<LineRun(const std::string& line)>;

  ScriptLineFeed(RunLineFunction run_line, LineEndFunction line_end);

  // Takes in bytes and runs every line they complete.
  void Receive(std::string_view bytes);
  // The input ended: a last line without a line end runs too.
  void End();

  // No line is running or waiting to go on.
  bool Idle() const { return !running_ && !paused_; }
  // Called whenever the feed has run every line it has and is idle.
  void SetIdleHandler(std::function<void()> idle) { idle_ = std::move(idle); }
  // The bytes of the lines that wait for a running one (each with its line end) and of the
  // line not yet ended.
  std::size_t WaitingBytes() const { return waiting_bytes_ + partial_.size(); }

 private:
  // Runs the waiting lines unless one is running already.
  void RunWaiting();
  // Reports the end of the current line; an answer of false stops the feed.
  void EndLine(const std::string& error);

  RunLineFunction run_line_;
  LineEndFunction line_end_;
  std::function<void()> idle_;
  std::string partial_;
  bool overlong_ = false;
  // nullopt for a line that was too long to keep.
  std::deque<std::optional<std::string>> waiting_;
  std::size_t waiting_bytes_ = 0;
  bool running_ = false;
  // A line is not over yet: the next waits for it.
  bool paused_ = false;
  bool stopped_ = false;
  // Tells a resumption that comes after the feed is gone not to touch it.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  int number_ = 0;
};

}  // namespace ardvane

#endif  // ARDVANE_APP_SCRIPT_LINE_FEED_H_

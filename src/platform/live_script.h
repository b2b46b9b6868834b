#ifndef ARDVANE_PLATFORM_LIVE_SCRIPT_H_
#define ARDVANE_PLATFORM_LIVE_SCRIPT_H_

#include <ostream>

#include "app/script_line_feed.h"

namespace ardvane {

// A script read from standard input while the meter runs: each line runs as soon as it has
// arrived, with the link, the timers and the window going on between lines, and its output
// is flushed at once. A harness can so keep the input open and drive the meter.
class LiveScript {
 public:
  // An invalid line's reason goes to errors.
  LiveScript(ScriptLineFeed::RunLineFunction run_line, std::ostream& errors)
      : run_line_(std::move(run_line)), errors_(errors) {}

  // Runs until the input ends (0) or a line is invalid (1, "line N: reason" on stderr).
  int Run();

 private:
  ScriptLineFeed::RunLineFunction run_line_;
  std::ostream& errors_;
};

}  // namespace ardvane

#endif  // ARDVANE_PLATFORM_LIVE_SCRIPT_H_

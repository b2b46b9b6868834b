#ifndef ARDVANE_UI_WINDOW_PROGRAM_H_
#define ARDVANE_UI_WINDOW_PROGRAM_H_

#include "platform/command_line.h"

namespace ardvane {

// The meter in its window. With --script the window runs the script and ends; with
// --screenshot it saves a picture of itself (after the script) and ends. Message boxes are
// dialogs, or lines on stdout while a script runs (on stderr for a screenshot alone).
class WindowProgram {
 public:
  explicit WindowProgram(const ProgramOptions& options) : options_(options) {}

  // Runs inside a QApplication; returns the exit status.
  int Run();

 private:
  ProgramOptions options_;
};

}  // namespace ardvane

#endif  // ARDVANE_UI_WINDOW_PROGRAM_H_

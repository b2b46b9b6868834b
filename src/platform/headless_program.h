#ifndef ARDVANE_PLATFORM_HEADLESS_PROGRAM_H_
#define ARDVANE_PLATFORM_HEADLESS_PROGRAM_H_

#include "platform/command_line.h"

namespace ardvane {

// The meter without a window: runs a script and ends, or serves the serial port until
// SIGINT or SIGTERM. Message boxes are lines on stderr (on stdout while a script runs).
class HeadlessProgram {
 public:
  explicit HeadlessProgram(const ProgramOptions& options) : options_(options) {}

  // Runs inside a QCoreApplication; returns the exit status.
  int Run();

 private:
  ProgramOptions options_;
};

}  // namespace ardvane

#endif  // ARDVANE_PLATFORM_HEADLESS_PROGRAM_H_

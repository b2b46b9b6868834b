#ifndef ARDVANE_APP_SCRIPT_RUNNER_H_
#define ARDVANE_APP_SCRIPT_RUNNER_H_

#include <functional>
#include <istream>
#include <ostream>
#include <string>

#include "core/controls.h"

namespace ardvane {

// Runs front-panel actions on named controls, one action per line, as a test engineer's
// repeatable procedure:
//   click NAME           a button or keypad key is clicked, or a switch toggled
//   check NAME 0|1       a switch is set off or on (its rule runs on a change)
//   select NAME INDEX    a selector entry is selected (-1 for none)
//   tick NAME INDEX 0|1  a check list item is ticked or unticked by the user
//   set NAME TEXT        a field takes TEXT, the rest of the line; no rule runs
//   leave NAME           the focus leaves a field: its rule runs
//   return NAME          a carriage return is typed in a field
//   page NAME            a page is shown: StartupTab, MeterSettingsTab, HomeTab or TrafficTab
//   wait MS              the events and timers run for MS milliseconds
//   print NAME           NAME=VALUE is written to the output
//   shown NAME           NAME=1 while the control is shown, NAME=0 while it is hidden
// Blank lines and lines starting with # are skipped.
class ScriptRunner {
 public:
  // Lets the host's events and timers run for a number of milliseconds.
  using WaitFunction = std::function<void(int ms)>;

  ScriptRunner(Controls& controls, std::ostream& out, WaitFunction wait);

  // Runs the lines in order and stops at the first invalid one; after_line, when given, runs
  // after each line. Returns false when a line was invalid; Error() then reads
  // "line N: reason".
  bool Run(std::istream& script, const std::function<void()>& after_line = {});
  const std::string& Error() const { return error_; }

  // Runs one line. Returns "" when it ran, otherwise the reason it is invalid.
  std::string RunLine(const std::string& line);
  // Checks one line as RunLine would, without running it: "" when it would run, otherwise the
  // reason it is invalid. Nothing changes and nothing is printed.
  std::string CheckLine(const std::string& line);

  // How an invalid line is reported: "line N: reason".
  static std::string LineError(int number, const std::string& reason);

 private:
  std::string Click(const std::string& name);
  std::string Check(const std::string& name, const std::string& args);
  std::string Select(const std::string& name, const std::string& args);
  std::string Tick(const std::string& name, const std::string& args);
  // Runs action on the field of that name.
  std::string OnField(const std::string& name, const std::function<void(TextControl&)>& action);
  std::string ShowPage(const std::string& name);
  std::string Wait(const std::string& args);
  // Writes NAME=value of the control of that name.
  std::string Print(const std::string& name,
                    const std::function<std::string(const Control&)>& value);

  // The control of that name and kind, or nullptr with a reason in *reason.
  template <typename Kind>
  Kind* Find(const std::string& name, const char* kind, std::string* reason);

  Controls& controls_;
  std::ostream& out_;
  WaitFunction wait_;
  std::string error_;
  // Set while CheckLine runs: each action stops once its line is found valid.
  bool checking_ = false;
};

}  // namespace ardvane

#endif  // ARDVANE_APP_SCRIPT_RUNNER_H_

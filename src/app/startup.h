#ifndef ARDVANE_APP_STARTUP_H_
#define ARDVANE_APP_STARTUP_H_

#include <string>

#include "core/switch_control.h"

namespace ardvane {

class Meter;

// The meter's start-up: creates the settings files when the main file is missing or of
// another layout version, loads the meter from them (the settings page's rules running as the
// selectors and switches take their stored values), opens the serial port when it is switched
// on, and starts the credit refresh.
class Startup {
 public:
  explicit Startup(Meter& meter);

  // Returns the exit status: 1 when a settings file cannot be created, else 0. A stored value
  // that does not convert stops the load there, with the error shown; the meter still runs.
  int Run();

 private:
  // Writes the defaults of the three files; first_message reports a failed main file.
  bool CreateFiles(const std::string& first_message);
  void OpenSerialPort();
  void LoadSettings();
  void FillFields();
  void SelectStored();
  // Sets a settings switch from its stored "1" or "0" and the matching flag with it; any
  // other text changes neither.
  void SetSupportSwitch(const std::string& key, SwitchControl& box, int& flag);

  Meter& meter_;
};

}  // namespace ardvane

#endif  // ARDVANE_APP_STARTUP_H_

#ifndef ARDVANE_APP_SETTINGS_FILE_SET_H_
#define ARDVANE_APP_SETTINGS_FILE_SET_H_

#include <string>
#include <vector>

#include "store/settings_store.h"

namespace ardvane {

// Values that a set created with the defaults takes over them: a fleet gives each of its
// meters its own decoder reference number and its port switched on.
struct FirstStartValues {
  std::vector<SettingEntry> main_settings;
  // Register values, each as its section (the identifier) and key "Value".
  std::vector<SettingEntry> registers;
};

class Host;
class MainSettings;
struct MeterState;
class RegisterTable;
class TidHistory;

// The three settings files of a working directory as one set. Start-up makes the set whole
// before the meter loads it: a missing set is created with the defaults, in silence; a set
// whose main file is damaged (missing its layout version, unreadable, a dangling link) is
// kept as dated copies and then replaced by the defaults, with a message naming the copies;
// a set that an interrupted run left without its register or history file is completed.
class SettingsFileSet {
 public:
  // A set created with the defaults takes the first start values over them.
  SettingsFileSet(Host& host, MeterState& state, SettingsStore& settings, MainSettings& main,
                  RegisterTable& registers, TidHistory& tids, const FirstStartValues& first);

  // Returns false, after its message, when a file cannot be created or a damaged one cannot
  // be kept; nothing has then been replaced.
  bool Prepare();

 private:
  // Writes the defaults of the three files; first_message reports a failed main file.
  bool CreateFiles(const std::string& first_message);
  // Writes the register file's defaults.
  bool CreateRegisterFile();
  // Creates the register and history files where they are missing.
  bool CompleteFiles();
  // Copies each file of the set that holds data beside itself under a dated name. Returns
  // the copies' names, or false after a message when one cannot be made.
  bool KeepDamagedCopies(std::vector<std::string>& copies);

  Host& host_;
  MeterState& state_;
  SettingsStore& settings_;
  MainSettings& main_;
  RegisterTable& registers_;
  TidHistory& tids_;
  const FirstStartValues& first_;
};

}  // namespace ardvane

#endif  // ARDVANE_APP_SETTINGS_FILE_SET_H_

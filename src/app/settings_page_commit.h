#ifndef ARDVANE_APP_SETTINGS_PAGE_COMMIT_H_
#define ARDVANE_APP_SETTINGS_PAGE_COMMIT_H_

#include "app/settings_field_rules.h"

namespace ardvane {

class Controls;
class MainSettings;
struct MeterState;
class SettingsFieldRules;

// Stores the settings page when the focus leaves it: every field is checked again and stored
// in a fixed order. A field that does not read shows its message and the commit goes on; a
// value out of its range ends the commit, and the fields after it are not stored.
class SettingsPageCommit {
 public:
  SettingsPageCommit(Controls& ui, MeterState& state, MainSettings& main,
                     SettingsFieldRules& field_rules);

  void CommitSettingsPage();

 private:
  // The lockout time remaining: stored as a plain decimal number, in the register table.
  void CommitLockoutTime();
  // The phase loads in turn, up to the first that does not read.
  void CommitLoads();
  // The KEN as the "HEX" switch shows it.
  FieldOutcome CommitKen();

  Controls& ui_;
  MeterState& state_;
  MainSettings& main_;
  SettingsFieldRules& field_rules_;
};

}  // namespace ardvane

#endif  // ARDVANE_APP_SETTINGS_PAGE_COMMIT_H_

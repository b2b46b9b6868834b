#ifndef ARDVANE_APP_SETTINGS_PAGE_COMMIT_H_
#define ARDVANE_APP_SETTINGS_PAGE_COMMIT_H_

#include "app/settings_field_rules.h"

namespace ardvane {

class Meter;

// Stores the settings page when the focus leaves it: every field is checked again and stored
// in a fixed order. A field that does not read shows its message and the commit goes on; a
// value out of its range ends the commit, and the fields after it are not stored.
class SettingsPageCommit {
 public:
  explicit SettingsPageCommit(Meter& meter);

  void CommitSettingsPage();

 private:
  // The lockout time remaining: stored as a plain decimal number, in the register table.
  void CommitLockoutTime();
  // The phase loads in turn, up to the first that does not read.
  void CommitLoads();
  // The KEN as the "HEX" switch shows it.
  FieldOutcome CommitKen();

  Meter& meter_;
};

}  // namespace ardvane

#endif  // ARDVANE_APP_SETTINGS_PAGE_COMMIT_H_

#ifndef ARDVANE_APP_CONTROL_REFERENCE_H_
#define ARDVANE_APP_CONTROL_REFERENCE_H_

#include <string>
#include <vector>

#include "core/controls.h"

namespace ardvane {

// What a script can do with one control of the window.
struct ControlEntry {
  std::string name;
  std::string kind;  // "button", "switch", "field", ...
  // The script actions that take the control, in the order the script help lists them.
  std::vector<std::string> actions;
  // The text the window shows for the control as the control model creates it, or "".
  std::string caption;
};

// Every control of the controls, in the registry's order, with the actions the script runner
// accepts for it.
std::vector<ControlEntry> ControlReference(Controls& controls);

// The reference of a fresh meter's controls, one control a line: NAME, KIND, the actions
// separated by blanks and the caption, separated by tabs.
std::string ControlListing();

}  // namespace ardvane

#endif  // ARDVANE_APP_CONTROL_REFERENCE_H_

/*
 * Lists every control in the registry with its kind, the script actions it takes and, for a text
 * control, its text. The actions are found by trial. A ScriptRunner in checking mode checks one
 * sample line per action against the control, and every refusal except a wrong-kind one counts as
 * the action being taken. ControlListing turns the entries of a freshly built set of controls into
 * tab-separated lines.
 */
#include "app/control_reference.h"

#include <sstream>

#include "app/script_runner.h"
#include "store/register_catalog.h"

namespace ardvane {

namespace {

// The kind of a control, as the listing names it.
std::string KindOf(const Control& control) {
  // The first cast that succeeds names the kind, so a control of a class derived from two listed
  // ones gets the earlier name.
  if (dynamic_cast<const ButtonControl*>(&control) != nullptr) return "button";
  if (dynamic_cast<const SwitchControl*>(&control) != nullptr) return "switch";
  if (dynamic_cast<const SelectorControl*>(&control) != nullptr) return "selector";
  if (dynamic_cast<const CheckListControl*>(&control) != nullptr) return "check list";
  if (dynamic_cast<const TextControl*>(&control) != nullptr) return "field";
  if (dynamic_cast<const MemoControl*>(&control) != nullptr) return "memo";
  if (dynamic_cast<const LampControl*>(&control) != nullptr) return "lamp";
  if (dynamic_cast<const PictureControl*>(&control) != nullptr) return "picture";
  if (dynamic_cast<const PageTabControl*>(&control) != nullptr) return "page tab";
  if (dynamic_cast<const PageControl*>(&control) != nullptr) return "pages";
  if (dynamic_cast<const StatusBarControl*>(&control) != nullptr) return "status bar";
  return "control";
}

// Each action with arguments valid for any control of the kind it takes.
struct Action {
  const char* name;
  const char* args;
};
// The arguments keep every control of the right kind accepted: "select -1" is in range even for an
// empty selector, whose last index is -1.
constexpr Action kActions[] = {
    {"click", ""}, {"check", " 0"}, {"select", " -1"}, {"tick", " 0 0"}, {"set", " x"},
    {"leave", ""}, {"return", ""},  {"print", ""},     {"shown", ""},
};

}  // namespace

std::vector<ControlEntry> ControlReference(Controls& controls) {
  std::ostringstream unused;
  // Only checks lines: nothing runs, nothing waits.
  ScriptRunner runner(controls, unused, [](int) {});
  std::vector<ControlEntry> entries;
  for (const auto& [name, control] : controls.registry.All()) {
    ControlEntry entry{name, KindOf(*control), {}, ""};
    for (const Action& action : kActions) {
      // For "select" and a control named X the checked line is "select X -1".
      const std::string reason =
          runner.CheckLine(std::string(action.name) + " " + name + action.args);
      // A control of another kind is refused by name; any other reason is about the values.
      if (reason.find("'" + name + "' is not ") != 0) entry.actions.push_back(action.name);
    }
    if (const auto* text = dynamic_cast<const TextControl*>(control)) entry.caption = text->Text();
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::string ControlListing() {
  Controls controls(RegisterListTexts());
  std::string listing;
  for (const ControlEntry& entry : ControlReference(controls)) {
    listing += entry.name + '\t' + entry.kind + '\t';
    for (std::size_t i = 0; i < entry.actions.size(); ++i) {
      // No blank goes before the first action.
      listing += (i == 0 ? "" : " ") + entry.actions[i];
    }
    listing += '\t' + entry.caption + '\n';
  }
  return listing;
}

}  // namespace ardvane

/*
 * Runs script lines against the window's controls. RunLine splits a line into an action word, a
 * control name and the rest, and hands them to one method per action. Each method looks the
 * control up in the registry, refuses a missing one or one of another kind by dynamic_cast, checks
 * its arguments, and then acts. An empty reason means the line ran. CheckLine sets checking_,
 * under which every method returns the same reason but touches no control, prints nothing and does
 * not wait. Run feeds a stream line by line and stops at the first invalid line.
 */
#include "app/script_runner.h"

#include <charconv>
#include <vector>

#include "core/nearest_names.h"

namespace ardvane {

namespace {

// The first word of text from *pos on, moving *pos past it and the blanks after it.
std::string NextWord(const std::string& text, std::size_t* pos) {
  std::size_t start = text.find_first_not_of(" \t", *pos);
  if (start == std::string::npos) {
    *pos = text.size();
    return "";
  }
  std::size_t end = text.find_first_of(" \t", start);
  if (end == std::string::npos) end = text.size();
  *pos = end;
  return text.substr(start, end - start);
}

// The whole text as a decimal integer.
bool ReadInt(const std::string& text, int* value) {
  const char* end = text.data() + text.size();
  // from_chars takes a leading '-' but no '+' or blank, and a value outside int fails; "12a" fails
  // because ptr stops before the end.
  auto [ptr, ec] = std::from_chars(text.data(), end, *value);
  return !text.empty() && ec == std::errc() && ptr == end;
}

// "0" or "1".
bool ReadFlag(const std::string& text, bool* value) {
  if (text != "0" && text != "1") return false;
  *value = text == "1";
  return true;
}

// The words of the arguments, which must number exactly count.
bool Words(const std::string& args, std::size_t count, std::vector<std::string>* words) {
  std::size_t pos = 0;
  // NextWord returns "" only once the text is used up, so this collects every word; "1 0 1"
  // against a count of 2 fails.
  for (std::string word = NextWord(args, &pos); !word.empty(); word = NextWord(args, &pos)) {
    words->push_back(word);
  }
  return words->size() == count;
}

// Why a line naming no control is invalid, with the nearest names when some are close:
// "no control named 'TokenEntryBx' (did you mean TokenEntryBox?)".
std::string UnknownControl(const ControlRegistry& registry, const std::string& name) {
  std::string reason = "no control named '" + name + "'";
  const std::vector<std::string> nearest = NearestNames(registry, name);
  for (std::size_t i = 0; i < nearest.size(); ++i) {
    // Three names A, B and C give " (did you mean A, B or C?)"; one gives " (did you mean A?)".
    reason += (i == 0 ? " (did you mean " : i + 1 == nearest.size() ? " or " : ", ") + nearest[i];
  }
  if (!nearest.empty()) reason += "?)";
  return reason;
}

}  // namespace

ScriptRunner::ScriptRunner(Controls& controls, std::ostream& out, WaitFunction wait)
    : controls_(controls), out_(out), wait_(std::move(wait)) {}

bool ScriptRunner::Run(std::istream& script, const std::function<void()>& after_line) {
  std::string line;
  // Comment and blank lines count too, so the number matches the script's line.
  for (int number = 1; std::getline(script, line); ++number) {
    const std::string reason = RunLine(line);
    if (!reason.empty()) {
      error_ = LineError(number, reason);
      return false;
    }
    if (after_line) after_line();
  }
  return true;
}

std::string ScriptRunner::LineError(int number, const std::string& reason) {
  return "line " + std::to_string(number) + ": " + reason;
}

std::string ScriptRunner::RunLine(const std::string& raw_line) {
  std::string line = raw_line;
  // Only one trailing '\r' is dropped, so a CRLF script reads like an LF one.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  std::size_t pos = 0;
  const std::string action = NextWord(line, &pos);
  // A blank line, or one whose first word starts with '#', does nothing.
  if (action.empty() || action[0] == '#') return "";

  const std::string name = NextWord(line, &pos);
  if (name.empty()) return "'" + action + "' wants a control name";
  // The rest of the line after the one blank that ends the name.
  const std::string rest = pos < line.size() ? line.substr(pos + 1) : "";

  if (action == "set") return OnField(name, [&rest](TextControl& field) { field.Type(rest); });
  // The word after "wait" was read as the name, so it holds the milliseconds.
  if (action == "wait")
    return rest.find_first_not_of(" \t") == std::string::npos
               ? Wait(name)
               : "'wait' wants only a number of milliseconds";
  if (action == "check") return Check(name, rest);
  if (action == "select") return Select(name, rest);
  if (action == "tick") return Tick(name, rest);

  // The actions below take no arguments, so any further word is refused.
  if (rest.find_first_not_of(" \t") != std::string::npos) {
    return "'" + action + "' wants only a control name";
  }
  if (action == "click") return Click(name);
  if (action == "leave") return OnField(name, [](TextControl& field) { field.Leave(); });
  if (action == "return") return OnField(name, [](TextControl& field) { field.Return(); });
  if (action == "page") return ShowPage(name);
  if (action == "print") {
    return Print(name, [](const Control& control) { return control.ScriptValue(); });
  }
  if (action == "shown") {
    return Print(name, [](const Control& control) { return control.Shown() ? "1" : "0"; });
  }
  return "unknown action '" + action + "'";
}

std::string ScriptRunner::CheckLine(const std::string& line) {
  checking_ = true;
  const std::string reason = RunLine(line);
  checking_ = false;
  return reason;
}

template <typename Kind>
Kind* ScriptRunner::Find(const std::string& name, const char* kind, std::string* reason) {
  Control* control = controls_.registry.Find(name);
  if (control == nullptr) {
    *reason = UnknownControl(controls_.registry, name);
    return nullptr;
  }
  // A missing control and one of another kind both return nullptr; the reason tells them apart.
  auto* found = dynamic_cast<Kind*>(control);
  // ControlReference relies on this "'NAME' is not " prefix to tell a wrong kind from bad values.
  if (found == nullptr) *reason = "'" + name + "' is not " + kind;
  return found;
}

std::string ScriptRunner::Click(const std::string& name) {
  Control* control = controls_.registry.Find(name);
  if (control == nullptr) return UnknownControl(controls_.registry, name);
  auto* button = dynamic_cast<ButtonControl*>(control);
  auto* toggle = dynamic_cast<SwitchControl*>(control);
  // This reason starts with the same prefix as the one Find builds.
  if (button == nullptr && toggle == nullptr) return "'" + name + "' is not a button or a switch";
  if (checking_) return "";
  if (button != nullptr) {
    button->Click();
  } else {
    toggle->Click();
  }
  return "";
}

std::string ScriptRunner::Check(const std::string& name, const std::string& args) {
  std::string reason;
  auto* toggle = Find<SwitchControl>(name, "a switch", &reason);
  if (toggle == nullptr) return reason;
  std::vector<std::string> words;
  bool checked = false;
  if (!Words(args, 1, &words) || !ReadFlag(words[0], &checked)) return "'check' wants 0 or 1";
  if (checking_) return "";
  toggle->SetChecked(checked);
  return "";
}

std::string ScriptRunner::Select(const std::string& name, const std::string& args) {
  std::string reason;
  auto* selector = Find<SelectorControl>(name, "a selector", &reason);
  if (selector == nullptr) return reason;
  std::vector<std::string> words;
  int index = 0;
  // An empty selector gives last -1, so only -1 passes.
  const int last = static_cast<int>(selector->Items().size()) - 1;
  if (!Words(args, 1, &words) || !ReadInt(words[0], &index) || index < -1 || index > last) {
    return "'select' wants an index from -1 to " + std::to_string(last) + " for '" + name + "'";
  }
  if (checking_) return "";
  selector->Choose(index);
  return "";
}

std::string ScriptRunner::Tick(const std::string& name, const std::string& args) {
  std::string reason;
  auto* list = Find<CheckListControl>(name, "a check list", &reason);
  if (list == nullptr) return reason;
  std::vector<std::string> words;
  int index = 0;
  bool ticked = false;
  if (!Words(args, 2, &words) || !ReadInt(words[0], &index) || !ReadFlag(words[1], &ticked)) {
    return "'tick' wants an item index and 0 or 1";
  }
  if (index < 0 || index >= list->Count()) {
    return "'" + name + "' has no item " + words[0];
  }
  const std::string locked = "item " + words[0] + " of '" + name + "' is locked";
  // When checking, a locked item is reported without ticking; otherwise UserTick's false marks it
  // locked.
  if (checking_) return list->Locked(index) ? locked : "";
  if (!list->UserTick(index, ticked)) return locked;
  return "";
}

std::string ScriptRunner::OnField(const std::string& name,
                                  const std::function<void(TextControl&)>& action) {
  std::string reason;
  auto* field = Find<TextControl>(name, "a field", &reason);
  if (field == nullptr) return reason;
  // In checking mode the action is not applied, so "set" types nothing.
  if (!checking_) action(*field);
  return "";
}

std::string ScriptRunner::ShowPage(const std::string& name) {
  // Only these four pages are known, compared by their PageControl::PageName text.
  for (Page page : {Page::kMeterPanel, Page::kMeterSettings, Page::kHome, Page::kTraffic}) {
    if (PageControl::PageName(page) == name) {
      if (!checking_) controls_.Pages.Show(page);
      return "";
    }
  }
  return "no page named '" + name + "' (StartupTab, MeterSettingsTab, HomeTab or TrafficTab)";
}

std::string ScriptRunner::Wait(const std::string& args) {
  int ms = 0;
  // A negative or non-numeric count is refused before wait_ is called.
  if (!ReadInt(args, &ms) || ms < 0) return "'wait' wants a number of milliseconds";
  if (!checking_) wait_(ms);
  return "";
}

std::string ScriptRunner::Print(const std::string& name,
                                const std::function<std::string(const Control&)>& value) {
  const Control* control = controls_.registry.Find(name);
  if (control == nullptr) return UnknownControl(controls_.registry, name);
  if (checking_) return "";
  // std::endl flushes, so each value reaches the stream as soon as it is printed.
  out_ << name << '=' << value(*control) << std::endl;
  return "";
}

}  // namespace ardvane

#ifndef ARDVANE_CORE_SELECTOR_CONTROL_H_
#define ARDVANE_CORE_SELECTOR_CONTROL_H_

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/control.h"

namespace ardvane {

// A selector (list box, radio group or drop-down). Index -1 is no selection. Its rule runs
// whenever the selection changes, by the user or by the program; its choice handler only when
// the user picks an entry.
class SelectorControl : public Control {
 public:
  SelectorControl(ControlRegistry& registry, std::string name, std::vector<std::string> items,
                  int index = -1)
      : Control(registry, std::move(name)), items_(std::move(items)), index_(index) {}

  const std::vector<std::string>& Items() const { return items_; }
  void SetItems(std::vector<std::string> items) {
    items_ = std::move(items);
    if (index_ >= static_cast<int>(items_.size())) index_ = -1;
    Changed();
  }

  int Index() const { return index_; }
  // The selected entry's text, empty with no selection.
  std::string Selected() const { return index_ < 0 ? std::string() : items_[index_]; }

  // Selects an entry (an index out of range selects nothing) and runs the rule on a change.
  void Select(int index) {
    if (index < -1 || index >= static_cast<int>(items_.size())) index = -1;
    if (index == index_) return;
    index_ = index;
    Changed();
    Run(on_change_);
  }
  // Selects the first entry of that text; nothing changes when none has it.
  void SelectText(const std::string& text) {
    for (std::size_t i = 0; i < items_.size(); ++i) {
      if (items_[i] == text) {
        Select(static_cast<int>(i));
        return;
      }
    }
  }

  // The user picks an entry: it is selected, running the rule on a change, and then the
  // choice handler runs, also when the entry was selected already. The program's Select runs
  // no choice handler.
  void Choose(int index) {
    Select(index);
    if (index >= 0 && index == index_) Run(on_choice_);
  }

  void SetChangeHandler(std::function<void()> handler) { on_change_ = std::move(handler); }
  void SetChoiceHandler(std::function<void()> handler) { on_choice_ = std::move(handler); }

  std::string ScriptValue() const override { return std::to_string(index_); }

 private:
  std::vector<std::string> items_;
  int index_;
  std::function<void()> on_change_;
  std::function<void()> on_choice_;
};

}  // namespace ardvane

#endif  // ARDVANE_CORE_SELECTOR_CONTROL_H_

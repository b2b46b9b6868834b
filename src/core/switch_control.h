#ifndef ARDVANE_CORE_SWITCH_CONTROL_H_
#define ARDVANE_CORE_SWITCH_CONTROL_H_

#include <functional>
#include <string>

#include "core/control.h"

namespace ardvane {

// A switch (check box). Its rule runs whenever its state changes, whether the user clicked it
// or the program set it.
class SwitchControl : public Control {
 public:
  SwitchControl(ControlRegistry& registry, std::string name, bool checked = false)
      : Control(registry, std::move(name)), checked_(checked) {}

  bool Checked() const { return checked_; }
  void SetChecked(bool checked) {
    if (checked == checked_) return;
    checked_ = checked;
    Changed();
    Run(on_change_);
  }
  // A click by the user toggles the switch.
  void Click() { SetChecked(!checked_); }

  void SetChangeHandler(std::function<void()> handler) { on_change_ = std::move(handler); }

  std::string ScriptValue() const override { return checked_ ? "1" : "0"; }

 private:
  bool checked_;
  std::function<void()> on_change_;
};

}  // namespace ardvane

#endif  // ARDVANE_CORE_SWITCH_CONTROL_H_

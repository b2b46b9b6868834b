/*
 * A control with no state of its own that runs its handler when clicked.
 */
#ifndef ARDVANE_CORE_BUTTON_CONTROL_H_
#define ARDVANE_CORE_BUTTON_CONTROL_H_

#include <functional>
#include <string>

#include "core/control.h"

namespace ardvane {

// A push button or a keypad key.
class ButtonControl : public Control {
 public:
  ButtonControl(ControlRegistry& registry, std::string name)
      : Control(registry, std::move(name)) {}

  // The handler goes through the registry's dispatcher; with none set, nothing runs.
  void Click() { Run(on_click_); }
  void SetClickHandler(std::function<void()> handler) { on_click_ = std::move(handler); }

  // No state, so scripts see an empty value.
  std::string ScriptValue() const override { return ""; }

 private:
  std::function<void()> on_click_;
};

}  // namespace ardvane

#endif  // ARDVANE_CORE_BUTTON_CONTROL_H_

#ifndef ARDVANE_CORE_STATUS_BAR_CONTROL_H_
#define ARDVANE_CORE_STATUS_BAR_CONTROL_H_

#include <array>
#include <string>

#include "core/control.h"

namespace ardvane {

// The status bar: five text panels.
class StatusBarControl : public Control {
 public:
  static constexpr int kPanelCount = 5;
  // What the panels show: the serial port, its baud rate, the connection state, the address
  // of a TCP listener, and the last request handled or token event.
  static constexpr int kPortPanel = 0;
  static constexpr int kBaudPanel = 1;
  static constexpr int kConnectionPanel = 2;
  // The address of a TCP listener that serves the link.
  static constexpr int kAddressPanel = 3;
  static constexpr int kActivityPanel = 4;

  StatusBarControl(ControlRegistry& registry, std::string name)
      : Control(registry, std::move(name)) {}

  const std::string& Panel(int index) const { return panels_.at(index); }
  void SetPanel(int index, std::string text) {
    if (panels_.at(index) == text) return;
    panels_.at(index) = std::move(text);
    Changed();
  }

  // The five panels joined by "|".
  std::string ScriptValue() const override {
    std::string value = panels_[0];
    for (int i = 1; i < kPanelCount; ++i) value += "|" + panels_[i];
    return value;
  }

 private:
  std::array<std::string, kPanelCount> panels_;
};

}  // namespace ardvane

#endif  // ARDVANE_CORE_STATUS_BAR_CONTROL_H_

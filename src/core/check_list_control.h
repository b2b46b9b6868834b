#ifndef ARDVANE_CORE_CHECK_LIST_CONTROL_H_
#define ARDVANE_CORE_CHECK_LIST_CONTROL_H_

#include <functional>
#include <string>
#include <vector>

#include "core/control.h"

namespace ardvane {

// A list of items with a tick each. The handler runs when the user changes a tick; the
// program setting a tick runs nothing. A locked item's tick cannot be changed by the user.
class CheckListControl : public Control {
 public:
  CheckListControl(ControlRegistry& registry, std::string name, std::vector<std::string> items)
      : Control(registry, std::move(name)),
        items_(std::move(items)),
        ticks_(items_.size(), false),
        locked_(items_.size(), false) {}

  const std::vector<std::string>& Items() const { return items_; }
  int Count() const { return static_cast<int>(items_.size()); }

  bool Ticked(int index) const { return InRange(index) && ticks_[index]; }
  bool Locked(int index) const { return InRange(index) && locked_[index]; }

  void SetTicked(int index, bool ticked) {
    if (!InRange(index) || ticks_[index] == ticked) return;
    ticks_[index] = ticked;
    Changed();
  }
  void SetLocked(int index, bool locked) {
    if (!InRange(index) || locked_[index] == locked) return;
    locked_[index] = locked;
    Changed();
  }

  // The user ticks or unticks an item. Returns false when the item does not exist or is
  // locked.
  bool UserTick(int index, bool ticked) {
    if (!InRange(index) || locked_[index]) return false;
    if (ticks_[index] != ticked) {
      ticks_[index] = ticked;
      Changed();
    }
    Run([this, index] {
      if (on_click_check_) on_click_check_(index);
    });
    return true;
  }

  void SetClickCheckHandler(std::function<void(int)> handler) {
    on_click_check_ = std::move(handler);
  }

  std::string ScriptValue() const override {
    std::string value;
    for (bool tick : ticks_) value += tick ? '1' : '0';
    return value;
  }

 private:
  bool InRange(int index) const { return index >= 0 && index < Count(); }

  std::vector<std::string> items_;
  std::vector<bool> ticks_;
  std::vector<bool> locked_;
  std::function<void(int)> on_click_check_;
};

}  // namespace ardvane

#endif  // ARDVANE_CORE_CHECK_LIST_CONTROL_H_

#ifndef ARDVANE_CORE_PICTURE_CONTROL_H_
#define ARDVANE_CORE_PICTURE_CONTROL_H_

#include <string>

#include "core/control.h"

namespace ardvane {

// A picture, a lamp or a container: shown or hidden, lit or out.
class PictureControl : public Control {
 public:
  PictureControl(ControlRegistry& registry, std::string name, bool visible = false)
      : Control(registry, std::move(name)), visible_(visible) {}

  bool Visible() const { return visible_; }
  void SetVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    Changed();
  }

  std::string ScriptValue() const override { return visible_ ? "1" : "0"; }
  bool Shown() const override { return visible_; }

 private:
  bool visible_;
};

}  // namespace ardvane

#endif  // ARDVANE_CORE_PICTURE_CONTROL_H_

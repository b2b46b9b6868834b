#ifndef ARDVANE_CORE_LAMP_CONTROL_H_
#define ARDVANE_CORE_LAMP_CONTROL_H_

#include "core/picture_control.h"

namespace ardvane {

// A lamp: always shown, lit while Visible().
class LampControl : public PictureControl {
 public:
  using PictureControl::PictureControl;

  bool Shown() const override { return true; }
};

}  // namespace ardvane

#endif  // ARDVANE_CORE_LAMP_CONTROL_H_

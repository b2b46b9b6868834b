#ifndef ARDVANE_UI_ACTION_BUTTON_H_
#define ARDVANE_UI_ACTION_BUTTON_H_

#include <QPushButton>

#include "core/button_control.h"
#include "ui/control_view.h"
#include "ui/view_registry.h"

namespace ardvane {

// A push button or keypad key: a click runs the model's click handler. It has no state to
// show.
class ActionButton : public QPushButton, public ControlView {
 public:
  ActionButton(ViewRegistry& views, ButtonControl& control, const QString& caption,
               const QString& hint, QWidget* parent);

  void Refresh() override {}
};

}  // namespace ardvane

#endif  // ARDVANE_UI_ACTION_BUTTON_H_

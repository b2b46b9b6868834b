/*
 * Creates a button that calls the control's Click on each click and registers itself with the view
 * registry for that control.
 */
#include "ui/action_button.h"

namespace ardvane {

ActionButton::ActionButton(ViewRegistry& views, ButtonControl& control, const QString& caption,
                           const QString& hint, QWidget* parent)
    : QPushButton(caption, parent) {
  setToolTip(hint);
  setAutoDefault(false);
  connect(this, &QPushButton::clicked, [&control] { control.Click(); });
  views.Add(control, this, this);
}

}  // namespace ardvane

/*
 * A check box that passes user clicks to the switch control and then reloads its check from the
 * model.
 */
#include "ui/switch_box.h"

#include <QSignalBlocker>

namespace ardvane {

SwitchBox::SwitchBox(ViewRegistry& views, SwitchControl& control, const QString& caption,
                     const QString& hint, QWidget* parent)
    : QCheckBox(caption, parent), control_(control) {
  setToolTip(hint);
  connect(this, &QCheckBox::clicked, [this](bool checked) {
    control_.SetChecked(checked);
    // A rule may have put the switch back.
    Refresh();
  });
  views.Add(control_, this, this);
}

void SwitchBox::Refresh() {
  // Signals are blocked while the model's state is copied in.
  QSignalBlocker block(this);
  setChecked(control_.Checked());
}

}  // namespace ardvane

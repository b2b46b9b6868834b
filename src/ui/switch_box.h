#ifndef ARDVANE_UI_SWITCH_BOX_H_
#define ARDVANE_UI_SWITCH_BOX_H_

#include <QCheckBox>

#include "core/switch_control.h"
#include "ui/control_view.h"
#include "ui/view_registry.h"

namespace ardvane {

// A switch: a click by the user sets the model, whose rule runs on the change.
class SwitchBox : public QCheckBox, public ControlView {
 public:
  SwitchBox(ViewRegistry& views, SwitchControl& control, const QString& caption,
            const QString& hint, QWidget* parent);

  void Refresh() override;

 private:
  SwitchControl& control_;
};

}  // namespace ardvane

#endif  // ARDVANE_UI_SWITCH_BOX_H_

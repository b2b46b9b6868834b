#ifndef ARDVANE_UI_NEXT_START_NOTE_H_
#define ARDVANE_UI_NEXT_START_NOTE_H_

#include <QLabel>

#include "core/switch_control.h"
#include "ui/control_view.h"
#include "ui/view_registry.h"

namespace ardvane {

// A note beside a switch that is stored at once but acts only at the next start ("Enable Comm
// Port"): shown while the switch stands other than the meter started with, however it was
// changed (a click, a script, the control socket).
class NextStartNote : public QLabel, public ControlView {
 public:
  NextStartNote(ViewRegistry& views, SwitchControl& control, QWidget* parent);

  void Refresh() override;

 private:
  SwitchControl& control_;
  bool at_start_;
};

}  // namespace ardvane

#endif  // ARDVANE_UI_NEXT_START_NOTE_H_

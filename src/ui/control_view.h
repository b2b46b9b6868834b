#ifndef ARDVANE_UI_CONTROL_VIEW_H_
#define ARDVANE_UI_CONTROL_VIEW_H_

namespace ardvane {

// A widget that shows one control of the model. Refresh runs whenever the control changes;
// it updates the widget with its signals blocked, so that nothing loops back to the model.
class ControlView {
 public:
  virtual ~ControlView() = default;
  virtual void Refresh() = 0;
};

}  // namespace ardvane

#endif  // ARDVANE_UI_CONTROL_VIEW_H_

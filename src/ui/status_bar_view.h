#ifndef ARDVANE_UI_STATUS_BAR_VIEW_H_
#define ARDVANE_UI_STATUS_BAR_VIEW_H_

#include <QLabel>
#include <QStatusBar>
#include <array>

#include "core/status_bar_control.h"
#include "ui/control_view.h"
#include "ui/view_registry.h"

namespace ardvane {

// The status bar: five panels 120, 100, 100, 100 and 50 pixels wide; the last one takes
// what room is left.
class StatusBarView : public QStatusBar, public ControlView {
 public:
  StatusBarView(ViewRegistry& views, const StatusBarControl& control, QWidget* parent);

  void Refresh() override;

 private:
  const StatusBarControl& control_;
  std::array<QLabel*, StatusBarControl::kPanelCount> panels_{};
};

}  // namespace ardvane

#endif  // ARDVANE_UI_STATUS_BAR_VIEW_H_

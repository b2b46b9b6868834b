#ifndef ARDVANE_UI_LOG_VIEW_H_
#define ARDVANE_UI_LOG_VIEW_H_

#include <QPlainTextEdit>

#include "core/memo_control.h"
#include "ui/control_view.h"
#include "ui/view_registry.h"

namespace ardvane {

// The comms log: read-only lines with a vertical scroll bar, following the newest line.
class LogView : public QPlainTextEdit, public ControlView {
 public:
  LogView(ViewRegistry& views, const MemoControl& control, QWidget* parent);

  void Refresh() override;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  // Tab stops every seven characters of the log's font, so the values of the register
  // listing line up in one column for nearly every register.
  void SetTabStops();

  const MemoControl& control_;
  std::size_t shown_lines_ = 0;
};

}  // namespace ardvane

#endif  // ARDVANE_UI_LOG_VIEW_H_

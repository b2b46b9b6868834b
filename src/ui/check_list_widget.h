#ifndef ARDVANE_UI_CHECK_LIST_WIDGET_H_
#define ARDVANE_UI_CHECK_LIST_WIDGET_H_

#include <QListWidget>

#include "core/check_list_control.h"
#include "ui/control_view.h"
#include "ui/view_registry.h"

namespace ardvane {

// A check list: one tick per item, changed by the user through the model's handler. Locked
// items show their tick greyed and refuse changes. With more than one column the items flow
// left to right, row by row, and the list is as high as its rows; with one column it is wide
// enough for its longest item if it can be (else it scrolls sideways) and scrolls up and down.
class CheckListWidget : public QListWidget, public ControlView {
 public:
  CheckListWidget(ViewRegistry& views, CheckListControl& control, const QString& hint, int columns,
                  QWidget* parent);

  void Refresh() override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  int RowHeight() const;
  int WidestEntry() const;
  int ScrollBarWidth() const;

  CheckListControl& control_;
  int columns_;
};

}  // namespace ardvane

#endif  // ARDVANE_UI_CHECK_LIST_WIDGET_H_

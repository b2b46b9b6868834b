#ifndef ARDVANE_UI_RADIO_GROUP_H_
#define ARDVANE_UI_RADIO_GROUP_H_

#include <QButtonGroup>
#include <QGroupBox>

#include "core/selector_control.h"
#include "ui/control_view.h"
#include "ui/view_registry.h"

namespace ardvane {

// A selector shown as a captioned group of radio buttons laid out in columns, filled row by
// row. No button is checked while the selector holds no selection.
class RadioGroup : public QGroupBox, public ControlView {
 public:
  RadioGroup(ViewRegistry& views, SelectorControl& control, const QString& caption,
             const QString& hint, int columns, QWidget* parent);

  void Refresh() override;

 private:
  SelectorControl& control_;
  QButtonGroup buttons_;
};

}  // namespace ardvane

#endif  // ARDVANE_UI_RADIO_GROUP_H_

#ifndef ARDVANE_UI_SELECTOR_COMBO_H_
#define ARDVANE_UI_SELECTOR_COMBO_H_

#include <QComboBox>

#include "core/selector_control.h"
#include "ui/control_view.h"
#include "ui/view_registry.h"

namespace ardvane {

// A selector shown as a drop-down list; the meter may change its entries (the port list).
class SelectorCombo : public QComboBox, public ControlView {
 public:
  SelectorCombo(ViewRegistry& views, SelectorControl& control, const QString& hint,
                QWidget* parent);

  void Refresh() override;

 private:
  SelectorControl& control_;
};

}  // namespace ardvane

#endif  // ARDVANE_UI_SELECTOR_COMBO_H_

#ifndef ARDVANE_UI_FIELD_EDIT_H_
#define ARDVANE_UI_FIELD_EDIT_H_

#include <QLineEdit>

#include "core/text_control.h"
#include "ui/control_view.h"
#include "ui/view_registry.h"

namespace ardvane {

// A text field. What the user types goes into the model at once; the field's rule runs when
// the focus leaves it, and a carriage return runs the field's return handler (only the token
// entry box has one).
class FieldEdit : public QLineEdit, public ControlView {
 public:
  FieldEdit(ViewRegistry& views, TextControl& control, const QString& hint, QWidget* parent);

  void Refresh() override;

 protected:
  void focusOutEvent(QFocusEvent* event) override;

 private:
  TextControl& control_;
};

}  // namespace ardvane

#endif  // ARDVANE_UI_FIELD_EDIT_H_

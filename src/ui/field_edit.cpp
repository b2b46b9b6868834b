#include "ui/field_edit.h"

#include <QFocusEvent>
#include <QSignalBlocker>

#include "ui/latin1.h"
#include "ui/widget_visibility.h"

namespace ardvane {

FieldEdit::FieldEdit(ViewRegistry& views, TextControl& control, const QString& hint,
                     QWidget* parent)
    : QLineEdit(parent), control_(control) {
  setToolTip(hint);
  if (control_.MaxLength() > 0) setMaxLength(control_.MaxLength());
  connect(this, &QLineEdit::textEdited,
          [this](const QString& text) { control_.Type(FromQt(text)); });
  connect(this, &QLineEdit::returnPressed, [this] { control_.Return(); });
  views.Add(control_, this, this);
}

void FieldEdit::Refresh() {
  QSignalBlocker block(this);
  const QString text = ToQt(control_.Text());
  if (this->text() != text) setText(text);
  ShowAsModel(this, control_.Visible());
}

void FieldEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // A message box or a menu taking the focus for a moment is not the user leaving the field.
  const Qt::FocusReason reason = event->reason();
  if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) control_.Leave();
}

}  // namespace ardvane

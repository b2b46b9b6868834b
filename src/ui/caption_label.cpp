/*
 * Shows a TextControl's text as plain Latin-1 and follows its visibility, reading both again from
 * the control on every Refresh.
 */
#include "ui/caption_label.h"

#include "ui/latin1.h"
#include "ui/widget_visibility.h"

namespace ardvane {

CaptionLabel::CaptionLabel(ViewRegistry& views, const TextControl& control, QWidget* parent)
    : QLabel(parent), control_(control) {
  setTextFormat(Qt::PlainText);
  KeepPlaceWhenHidden(this);
  views.Add(control_, this, this);
}

void CaptionLabel::Refresh() {
  setText(ToQt(control_.Text()));
  ShowAsModel(this, control_.Visible());
}

}  // namespace ardvane

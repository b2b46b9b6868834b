#include "ui/caption_label.h"

#include "ui/latin1.h"

namespace ardvane {

CaptionLabel::CaptionLabel(ViewRegistry& views, const TextControl& control, QWidget* parent)
    : QLabel(parent), control_(control) {
  setTextFormat(Qt::PlainText);
  QSizePolicy policy = sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  setSizePolicy(policy);
  views.Add(control_, this, this);
}

void CaptionLabel::Refresh() {
  setText(ToQt(control_.Text()));
  if (isHidden() == control_.Visible()) setVisible(control_.Visible());
}

}  // namespace ardvane

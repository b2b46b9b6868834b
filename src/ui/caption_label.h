#ifndef ARDVANE_UI_CAPTION_LABEL_H_
#define ARDVANE_UI_CAPTION_LABEL_H_

#include <QLabel>

#include "core/text_control.h"
#include "ui/control_view.h"
#include "ui/view_registry.h"

namespace ardvane {

// A caption (or a read-only display such as the credit display) whose text and visibility
// the meter sets. A hidden caption keeps its place, so the layout around it stays still.
class CaptionLabel : public QLabel, public ControlView {
 public:
  CaptionLabel(ViewRegistry& views, const TextControl& control, QWidget* parent);

  void Refresh() override;

 private:
  const TextControl& control_;
};

}  // namespace ardvane

#endif  // ARDVANE_UI_CAPTION_LABEL_H_

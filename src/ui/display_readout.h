#ifndef ARDVANE_UI_DISPLAY_READOUT_H_
#define ARDVANE_UI_DISPLAY_READOUT_H_

#include "ui/caption_label.h"

namespace ardvane {

// The meter's display line (the credit display): large bold digits that shrink to fit the
// display's width, so that every text the meter shows there (a 23-digit display test, a
// 20-digit keypad entry, a result text) is wholly visible. The line takes the space its
// layout gives it and grows with the window.
class DisplayReadout : public CaptionLabel {
 public:
  DisplayReadout(ViewRegistry& views, const TextControl& control, QWidget* parent);

  void Refresh() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FitFont();
};

}  // namespace ardvane

#endif  // ARDVANE_UI_DISPLAY_READOUT_H_

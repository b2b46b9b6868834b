#ifndef ARDVANE_UI_METER_PANEL_PAGE_H_
#define ARDVANE_UI_METER_PANEL_PAGE_H_

#include <QWidget>

#include "core/controls.h"
#include "ui/view_registry.h"

namespace ardvane {

// The meter panel: the simulated meter's front (display, keypad, load and tamper switches)
// on the left; on the right token entry, the serial set-up beside the tests, and the comms
// log, which takes the height that is left. Everything grows with the window and fits it
// down to 1024 x 600.
class MeterPanelPage : public QWidget {
 public:
  MeterPanelPage(ViewRegistry& views, Controls& ui, QWidget* parent);

 private:
  QWidget* MakeMeterFront();
  QWidget* MakeDisplay();
  QWidget* MakeKeypad();
  QWidget* MakeLoadControls();
  QWidget* MakeTokenEntry();
  QWidget* MakeSetup();
  QWidget* MakeCommsLog();
  QWidget* MakeTests();

  ViewRegistry& views_;
  Controls& ui_;
};

}  // namespace ardvane

#endif  // ARDVANE_UI_METER_PANEL_PAGE_H_

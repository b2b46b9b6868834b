#ifndef ARDVANE_UI_MAIN_WINDOW_H_
#define ARDVANE_UI_MAIN_WINDOW_H_

#include <QMainWindow>

#include "meter/meter.h"
#include "ui/view_registry.h"

namespace ardvane {

// The main window: the meter panel, the settings page and the introduction page, with the
// status bar below. It shows the meter's control model and hands every user action to it;
// closing it (Ctrl+Q) closes the serial port. It opens at 1280 x 800; the pages scroll in a
// window too small for them.
class MainWindow : public QMainWindow {
 public:
  explicit MainWindow(Meter& meter);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  Meter& meter_;
  ViewRegistry views_;
};

}  // namespace ardvane

#endif  // ARDVANE_UI_MAIN_WINDOW_H_

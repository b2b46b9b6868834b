#ifndef ARDVANE_UI_MAIN_WINDOW_H_
#define ARDVANE_UI_MAIN_WINDOW_H_

#include <QMainWindow>

#include "meter/meter.h"
#include "ui/view_registry.h"

namespace ardvane {

// The main window: the meter panel, the settings page and the introduction page, with the
// status bar below. It shows the meter's control model and hands every user action to it;
// closing it closes the serial port.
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

#ifndef ARDVANE_UI_WINDOW_STYLE_H_
#define ARDVANE_UI_WINDOW_STYLE_H_

#include <QApplication>

namespace ardvane {

// The look of the window: a light bench instrument with a dark display panel, in one fixed
// palette, its text sizes following the desktop's font size. Set once for the application.
void ApplyWindowStyle(QApplication& app);

}  // namespace ardvane

#endif  // ARDVANE_UI_WINDOW_STYLE_H_

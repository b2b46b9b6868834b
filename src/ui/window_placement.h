#ifndef ARDVANE_UI_WINDOW_PLACEMENT_H_
#define ARDVANE_UI_WINDOW_PLACEMENT_H_

#include <QSettings>
#include <QWidget>

namespace ardvane {

// Where the main window opens: where the user left it (size, position, maximised), as kept
// in `settings` (the user's configuration, never the meter's files); the first time, at its
// own size made to fit the screen's free area, centred.
void RestorePlacement(QWidget& window, QSettings& settings);

// The window at its own size made to fit the screen's free area, centred.
void FitToScreen(QWidget& window);

// Keeps the window's size, position and maximised state for the next start.
void SavePlacement(const QWidget& window, QSettings& settings);

}  // namespace ardvane

#endif  // ARDVANE_UI_WINDOW_PLACEMENT_H_

/*
 * Saves and restores the main window's geometry under one QSettings key. When nothing usable is
 * stored, it falls back to bounding the window by the screen's available area, less a frame
 * allowance, and centring it there.
 */
#include "ui/window_placement.h"

#include <QScreen>

namespace ardvane {

namespace {

const QString kGeometryKey = QStringLiteral("window/geometry");

// Room for the window manager's title bar and frame around the window.
constexpr QSize kFrameAllowance(16, 48);

}  // namespace

void RestorePlacement(QWidget& window, QSettings& settings) {
  // restoreGeometry fails on an empty or unreadable value, as on a first start, so the window is
  // fitted instead.
  if (window.restoreGeometry(settings.value(kGeometryKey).toByteArray())) return;
  FitToScreen(window);
}

void FitToScreen(QWidget& window) {
  const QScreen* screen = window.screen();
  // With no screen known, the window keeps whatever geometry it has.
  if (screen == nullptr) return;
  const QRect free = screen->availableGeometry();
  // Example: a 1920x1040 free area bounds the window to 1904x992, while a smaller window keeps its
  // own size.
  QRect frame(QPoint(), window.size().boundedTo(free.size() - kFrameAllowance));
  frame.moveCenter(free.center());
  window.setGeometry(frame);
}

void SavePlacement(const QWidget& window, QSettings& settings) {
  settings.setValue(kGeometryKey, window.saveGeometry());
}

}  // namespace ardvane

// The window tests run in one QApplication, drawn offscreen, with the window's own look.

#include <gtest/gtest.h>

#include <QApplication>

#include "ui/window_style.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ardvane::ApplyWindowStyle(app);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

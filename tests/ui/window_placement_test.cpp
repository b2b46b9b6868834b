// The main window's place across restarts, and Ctrl+Q.

#include "ui/window_placement.h"

#include <QScreen>

#include "window_fixture.h"

namespace ardvane::testing {
namespace {

TEST_F(WindowTest, KeepsItsSizeAcrossRestartsAndFitsTheScreenTheFirstTime) {
  QSettings settings(QString::fromStdString((dir_.Path() / "window.conf").string()),
                     QSettings::IniFormat);
  // The first time: no larger than the screen's free area.
  RestorePlacement(*window_, settings);
  const QSize free = window_->screen()->availableGeometry().size();
  EXPECT_LE(window_->width(), free.width());
  EXPECT_LE(window_->height(), free.height());

  window_->resize(900, 560);
  SavePlacement(*window_, settings);
  MainWindow next(meter());
  RestorePlacement(next, settings);
  EXPECT_EQ(next.size(), QSize(900, 560));
}

TEST_F(WindowTest, CtrlQQuits) {
  ui().Pages.Show(Page::kMeterPanel);
  ASSERT_TRUE(window_->isVisible());
  QTest::keyClick(window_->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
  EXPECT_FALSE(window_->isVisible());
}

}  // namespace
}  // namespace ardvane::testing

#ifndef ARDVANE_TESTS_UI_WINDOW_FIXTURE_H_
#define ARDVANE_TESTS_UI_WINDOW_FIXTURE_H_

#include <QTabWidget>
#include <QTest>
#include <memory>

#include "support/meter_fixture.h"
#include "ui/main_window.h"

namespace ardvane::testing {

// A started meter on the fake host in a fresh directory, with its window shown and active.
class WindowTest : public MeterFixture {
 protected:
  void SetUp() override {
    ASSERT_EQ(meter().Start(), 0);
    window_ = std::make_unique<MainWindow>(meter());
    window_->show();
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  }

  // The widget of that object name (a control's name), which must exist.
  template <typename Widget = QWidget>
  Widget* Find(const char* name) {
    auto* widget = window_->findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }

  QTabWidget* Tabs() { return Find<QTabWidget>("PageControl1"); }

  std::unique_ptr<MainWindow> window_;
};

}  // namespace ardvane::testing

#endif  // ARDVANE_TESTS_UI_WINDOW_FIXTURE_H_

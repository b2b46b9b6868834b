// The comms log in the window: it follows its end as a terminal does, lines the register
// listing's columns up, and saves its lines.

#include "ui/log_view.h"

#include <QApplication>
#include <QScrollBar>
#include <QTextBlock>
#include <fstream>
#include <sstream>

#include "support/test_tokens.h"
#include "window_fixture.h"

namespace ardvane::testing {
namespace {

// The key that MakeCreditToken uses for each token written to the file.
constexpr char kStaTestKey[] = "9B7D3E51A2C46F08";

// Opens the meter panel and takes the comms box as a LogView, together with its vertical scroll
// bar.
class LogViewTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    ui().Pages.Show(Page::kMeterPanel);
    // dynamic_cast gives null if CommsBox is not a LogView, and the fatal assert then stops the
    // test before its body runs.
    log_ = dynamic_cast<LogView*>(Find<QTextEdit>("CommsBox"));
    ASSERT_NE(log_, nullptr);
    bar_ = log_->verticalScrollBar();
  }

  bool AtEnd() {
    // Pending events are handled first so that scrolling from new lines is applied before it is
    // read.
    QApplication::processEvents();
    // maximum() > 0 means a log too short to scroll never counts as being at its end.
    return bar_->maximum() > 0 && bar_->value() == bar_->maximum();
  }

  // The left edge, in the view, of the text after the last tab of a line.
  int LastColumnX(const QTextBlock& block) {
    QTextCursor cursor(block);
    // The cursor goes just after the last tab; for "Reg\tName\t\t\t\tValue" the last tab is at
    // index 11, so the cursor sits at 12, the start of "Value".
    cursor.setPosition(block.position() + block.text().lastIndexOf(QLatin1Char('\t')) + 1);
    return log_->cursorRect(cursor).left();
  }

  LogView* log_ = nullptr;
  QScrollBar* bar_ = nullptr;
};

TEST_F(LogViewTest, FollowsItsEndUnlessScrolledUpAndCtrlEndGoesBack) {
  std::ofstream file(dir_.Path() / "electidfile.txt");
  // The second argument rises by one for each of the 60 tokens.
  for (int i = 0; i < 60; ++i) file << MakeCreditToken(0, 0x5A45B0 + i, 5, kStaTestKey) << "\n";
  file.close();

  ui().DisplayTIDStack.Click();
  EXPECT_TRUE(AtEnd());
  ui().TIDTestButton.Click();
  ASSERT_EQ(host_.messages, std::vector<std::string>{"TID Test Completed"});
  EXPECT_TRUE(AtEnd());

  // After the user scrolls to the top, 20 new lines must leave the bar at 0.
  bar_->triggerAction(QAbstractSlider::SliderToMinimum);
  for (int i = 0; i < 20; ++i) ui().CommsBox.AddLine("more");
  QApplication::processEvents();
  EXPECT_EQ(bar_->value(), 0);

  log_->setFocus();
  // Ctrl+End goes back to the end, and the line added next keeps the view at the end.
  QTest::keyClick(log_, Qt::Key_End, Qt::ControlModifier);
  EXPECT_TRUE(AtEnd());
  ui().CommsBox.AddLine("last");
  EXPECT_TRUE(AtEnd());
}

TEST_F(LogViewTest, RegisterListingValuesStartInOneColumn) {
  ui().ReadRegistersButton.Click();
  QApplication::processEvents();
  // The header is block 2, so two lines come before it.
  QTextBlock header = log_->document()->findBlockByNumber(2);
  ASSERT_EQ(header.text(), QStringLiteral("Reg\tName\t\t\t\tValue"));
  const int value_x = LastColumnX(header);
  int registers = 0;
  // Every block after the header is one register line, and each one's value must start at the
  // header's x.
  for (QTextBlock block = header.next(); block.isValid(); block = block.next(), ++registers) {
    EXPECT_EQ(LastColumnX(block), value_x) << block.text().toStdString();
  }
  EXPECT_EQ(registers, 41);
  // The text keeps its tabs, as it is copied.
  EXPECT_TRUE(log_->toPlainText().contains(QStringLiteral("2000   ProtocolVersion\t\t\t")));
}

TEST_F(LogViewTest, SavesItsLinesWithTheirTabs) {
  ui().ReadRegistersButton.Click();
  const std::filesystem::path path = dir_.Path() / "log.txt";
  ASSERT_TRUE(log_->SaveTo(QString::fromStdString(path.string())));
  std::ostringstream expected;
  for (const std::string& line : ui().CommsBox.Lines()) expected << line << "\n";
  // The file is read in binary so any newline conversion would show as a difference.
  std::ifstream saved(path, std::ios::binary);
  std::ostringstream text;
  text << saved.rdbuf();
  // The saved file is Lines() with each line ending in "\n".
  EXPECT_EQ(text.str(), expected.str());
  // Saving into a directory that does not exist returns false.
  EXPECT_FALSE(log_->SaveTo(QString::fromStdString((dir_.Path() / "no" / "log.txt").string())));
}

}  // namespace
}  // namespace ardvane::testing

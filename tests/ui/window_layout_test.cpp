// The window at the smallest size it is laid out for: every control whole, none on another,
// every text of the meter's display wholly visible.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QTextEdit>

#include "window_fixture.h"

namespace ardvane::testing {
namespace {

// SetUp resizes the window to this size, and the first test asserts it before checking.
constexpr QSize kSmallestWindow(1024, 600);

// Group boxes and scroll areas are left out, so a container is not counted as overlapping its own
// children; LampWidget and PictureWidget are matched by class name through inherits.
bool IsControl(const QWidget* widget) {
  return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
         qobject_cast<const QComboBox*>(widget) || qobject_cast<const QListWidget*>(widget) ||
         qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QLabel*>(widget) ||
         widget->inherits("ardvane::LampWidget") || widget->inherits("ardvane::PictureWidget");
}

// The visible controls of a page, each with its place on the page.
std::vector<std::pair<QWidget*, QRect>> VisibleControls(QWidget* page) {
  std::vector<std::pair<QWidget*, QRect>> controls;
  for (QWidget* widget : page->findChildren<QWidget*>()) {
    if (!widget->isVisible() || !IsControl(widget)) continue;
    // Each rectangle is mapped into the page's coordinates, so widgets with different parents can
    // be compared.
    controls.emplace_back(widget, QRect(widget->mapTo(page, QPoint(0, 0)), widget->size()));
  }
  return controls;
}

// Class name, object name and text, used to say which widget failed.
QString Describe(const QWidget* widget) {
  QString text;
  if (auto* button = qobject_cast<const QAbstractButton*>(widget)) text = button->text();
  if (auto* label = qobject_cast<const QLabel*>(widget)) text = label->text();
  return QStringLiteral("%1 %2 '%3'")
      .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName(), text);
}

// Whether the caption of a control fits the control's width.
bool CaptionFits(QWidget* widget) {
  if (auto* button = qobject_cast<QPushButton*>(widget)) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    // The style's contents rectangle leaves out the button's frame and margins, so the text must
    // fit in what is left.
    const QRect contents =
        button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    return button->fontMetrics().horizontalAdvance(button->text()) <= contents.width();
  }
  if (qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget)) {
    // The size hint covers both the indicator and the text.
    return widget->sizeHint().width() <= widget->width();
  }
  if (auto* label = qobject_cast<QLabel*>(widget)) {
    // Wrapped labels and the credit display pass here; the display has its own test below.
    if (label->wordWrap() || label->objectName() == QStringLiteral("CreditDisplay")) return true;
    return label->sizeHint().width() <= label->width();
  }
  // In a wrapping list, each item's cell must be as wide as the item's size hint; a list that does
  // not wrap passes.
  if (auto* list = qobject_cast<QListWidget*>(widget); list != nullptr && list->isWrapping()) {
    for (int i = 0; i < list->count(); ++i) {
      const QModelIndex index = list->model()->index(i, 0);
      if (list->visualRect(index).width() < list->sizeHintForIndex(index).width()) return false;
    }
    return true;
  }
  if (auto* group = qobject_cast<QGroupBox*>(widget)) {
    // The title must be strictly narrower than the box.
    return group->fontMetrics().horizontalAdvance(group->title()) < group->width();
  }
  return true;
}

class WindowLayoutTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // Everything the meter may show, at its longest.
    for (TextControl* caption : {&ui().OverLoadLabel, &ui().PhaseImbLabel, &ui().LockoutLabel}) {
      caption->SetVisible(true);
    }
    for (PictureControl* picture :
         {&ui().ElectricityImage, &ui().WaterImage, &ui().GasImage, &ui().TimeImage,
          &ui().CurrencyImage, &ui().TamperImage, &ui().LatchOnImage, &ui().LatchOffImage}) {
      picture->SetVisible(true);
    }
    ui().LoadLabel.SetText("Meter Load (W): Ph1 = 6000 Ph 2 = 6000 Ph 3 = 6000");
    ui().LoadLabel.SetVisible(true);
    ui().MeterLabel.SetText("Electricity Meter (kWh)");
    window_->resize(kSmallestWindow);
  }

  // Shows a page and lets the layouts settle; returns the page's scroll area.
  QScrollArea* ShowPage(Page page) {
    ui().Pages.Show(page);
    QApplication::processEvents();
    // qobject_cast gives null if the current page is not a scroll area, and the test asserts
    // against that.
    return qobject_cast<QScrollArea*>(Tabs()->currentWidget());
  }
};

TEST_F(WindowLayoutTest, EveryControlIsWholeAndAloneAtTheSmallestSize) {
  ASSERT_EQ(window_->size(), kSmallestWindow);
  for (Page page : {Page::kMeterPanel, Page::kMeterSettings}) {
    QScrollArea* area = ShowPage(page);
    ASSERT_NE(area, nullptr);
    const std::string name = PageControl::PageName(page);
    // Neither scroll bar may show, so the page must fit without scrolling.
    EXPECT_FALSE(area->verticalScrollBar()->isVisible()) << name;
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible()) << name;

    const auto controls = VisibleControls(area->widget());
    const QRect shown = area->viewport()->rect();
    for (std::size_t i = 0; i < controls.size(); ++i) {
      const auto& [widget, place] = controls[i];
      // Each control's rectangle in page coordinates must lie inside the viewport rectangle.
      EXPECT_TRUE(shown.contains(place)) << name << ": " << Describe(widget).toStdString();
      EXPECT_TRUE(CaptionFits(widget)) << name << ": " << Describe(widget).toStdString();
      // Starting j at i + 1 checks each pair once.
      for (std::size_t j = i + 1; j < controls.size(); ++j) {
        const auto& [other, other_place] = controls[j];
        // A widget and one inside it, such as a line edit within an editable combo box, overlap by
        // design and are skipped.
        if (widget->isAncestorOf(other) || other->isAncestorOf(widget)) continue;
        EXPECT_FALSE(place.intersects(other_place))
            << name << ": " << Describe(widget).toStdString() << " on "
            << Describe(other).toStdString();
      }
    }
    // Group boxes are not controls for IsControl, so their titles are checked here.
    for (QGroupBox* group : area->widget()->findChildren<QGroupBox*>()) {
      EXPECT_TRUE(CaptionFits(group)) << name << ": " << group->title().toStdString();
    }
  }
}

TEST_F(WindowLayoutTest, TheDisplayShowsItsLongestTextsWhole) {
  ShowPage(Page::kMeterPanel);
  auto* display = Find<QLabel>("CreditDisplay");
  const char* texts[] = {
      "88888888888888888888888",   // the display test
      "12345678901234567890",      // a whole token typed on the keypad
      "1234 5678 9012 3456 7890",  // the same as the keypad groups it
      "3 E$ Cons: 00000000 $",
      "18 DRN: 0000000000000",
      "11 PH Imb: 65535 W",
      "Function Error",
      "Credit Overflow",
      "KeyType Error",
      "CRC Error",
      "Token Used",
      "10 Ver 2.0",
      "0.0",
  };
  // Each text is checked at the smallest window and at two larger sizes, because a font scaled to
  // the window could outgrow its label.
  for (QSize size : {kSmallestWindow, QSize(1366, 768), QSize(1920, 1080)}) {
    window_->resize(size);
    for (const char* text : texts) {
      ui().CreditDisplay.SetText(text);
      QApplication::processEvents();
      const QRect line = display->contentsRect();
      // The text's width in the label's own font must fit the contents width without eliding.
      EXPECT_LE(QFontMetrics(display->font()).horizontalAdvance(display->text()), line.width())
          << text << " at " << size.width();
      // One line's height must fit the contents height.
      EXPECT_LE(QFontMetrics(display->font()).height(), line.height()) << text;
    }
  }
}

}  // namespace
}  // namespace ardvane::testing

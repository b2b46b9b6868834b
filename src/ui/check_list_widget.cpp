/*
 * Shows a CheckListControl's items as checkable rows. User ticks go to the control, and Refresh
 * copies each item's tick and lock state back with signals blocked. With several columns the items
 * wrap into a fixed-height grid sized from the widest item and the row height; with one column the
 * list scrolls.
 */
#include "ui/check_list_widget.h"

#include <QSignalBlocker>
#include <QStyle>

#include "ui/latin1.h"

namespace ardvane {

namespace {

// The least a one-column list shows of its items, in characters.
constexpr int kNarrowCharacters = 30;

}  // namespace

CheckListWidget::CheckListWidget(ViewRegistry& views, CheckListControl& control,
                                 const QString& hint, int columns, QWidget* parent)
    : QListWidget(parent), control_(control), columns_(columns) {
  setToolTip(hint);
  setSelectionMode(QAbstractItemView::NoSelection);
  if (columns_ > 1) {
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setSpacing(0);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  for (const std::string& text : control_.Items()) addItem(ToQt(text));
  connect(this, &QListWidget::itemChanged, [this](QListWidgetItem* item) {
    // row(item) matches the control's index because the items were added in the order Items()
    // gives them.
    control_.UserTick(row(item), item->checkState() == Qt::Checked);
    // A locked item or a rule may have kept the tick as it was.
    Refresh();
  });
  views.Add(control_, this, this);
}

void CheckListWidget::Refresh() {
  // Blocking signals keeps setCheckState from firing itemChanged and calling UserTick again.
  QSignalBlocker block(this);
  for (int i = 0; i < count(); ++i) {
    QListWidgetItem* entry = item(i);
    const Qt::ItemFlags flags =
        control_.Locked(i) ? Qt::ItemFlags() : (Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    if (entry->flags() != flags) entry->setFlags(flags);
    entry->setCheckState(control_.Ticked(i) ? Qt::Checked : Qt::Unchecked);
  }
}

QSize CheckListWidget::sizeHint() const {
  if (columns_ > 1) return minimumSizeHint();
  return QSize(WidestEntry() + ScrollBarWidth(), QListWidget::sizeHint().height());
}

QSize CheckListWidget::minimumSizeHint() const {
  const int frame = 2 * frameWidth();
  if (columns_ > 1) {
    // The row count rounds up: 7 items in 3 columns give 3 rows.
    const int rows = (count() + columns_ - 1) / columns_;
    return QSize(columns_ * WidestEntry() + frame, rows * RowHeight() + frame);
  }
  // A narrow list scrolls its longest items sideways.
  const int narrow = fontMetrics().horizontalAdvance(QLatin1Char('0')) * kNarrowCharacters;
  // One column asks for the width of 30 zeros, or less when the widest item is narrower, plus the
  // scroll bar, and for three rows of height.
  return QSize(std::min(narrow, WidestEntry()) + ScrollBarWidth(), 3 * RowHeight() + frame);
}

int CheckListWidget::WidestEntry() const {
  // As the list draws them: tick box, text and margins.
  int widest = 0;
  for (int i = 0; i < count(); ++i) {
    widest = std::max(widest, sizeHintForIndex(model()->index(i, 0)).width());
  }
  return widest;
}

int CheckListWidget::ScrollBarWidth() const {
  return style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * frameWidth();
}

int CheckListWidget::RowHeight() const { return fontMetrics().height() + 8; }

void CheckListWidget::resizeEvent(QResizeEvent* event) {
  QListWidget::resizeEvent(event);
  if (columns_ > 1) {
    // Grid cells split the viewport width minus one pixel evenly: a 301-pixel viewport with 3
    // columns gives cells 100 wide.
    setGridSize(QSize((viewport()->width() - 1) / columns_, RowHeight()));
  }
}

}  // namespace ardvane

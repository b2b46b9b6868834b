#include "ui/check_list_widget.h"

#include <QSignalBlocker>

#include "ui/latin1.h"

namespace ardvane {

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
  }
  for (const std::string& text : control_.Items()) addItem(ToQt(text));
  connect(this, &QListWidget::itemChanged, [this](QListWidgetItem* item) {
    control_.UserTick(row(item), item->checkState() == Qt::Checked);
    // A locked item or a rule may have kept the tick as it was.
    Refresh();
  });
  views.Add(control_, this, this);
}

void CheckListWidget::Refresh() {
  QSignalBlocker block(this);
  for (int i = 0; i < count(); ++i) {
    QListWidgetItem* entry = item(i);
    const Qt::ItemFlags flags =
        control_.Locked(i) ? Qt::ItemFlags() : (Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    if (entry->flags() != flags) entry->setFlags(flags);
    entry->setCheckState(control_.Ticked(i) ? Qt::Checked : Qt::Unchecked);
  }
}

void CheckListWidget::resizeEvent(QResizeEvent* event) {
  QListWidget::resizeEvent(event);
  if (columns_ > 1) {
    const QSize size((viewport()->width() - 1) / columns_, fontMetrics().height() + 8);
    for (int i = 0; i < count(); ++i) item(i)->setSizeHint(size);
  }
}

}  // namespace ardvane

/*
 * A flat, capped table whose rows run parallel to a deque of trace records, so row i and
 * records_[i] belong to the same event. Add trims both from the front at kMaxRows. SaveTo writes
 * the records, and Text copies the visible cells.
 */
#include "ui/record_list.h"

#include <QHeaderView>
#include <fstream>

namespace ardvane {

namespace {

QString Row(const QTreeWidgetItem& item, int columns) {
  QStringList cells;
  for (int i = 0; i < columns; ++i) cells << item.text(i);
  return cells.join(QLatin1Char('\t'));
}

}  // namespace

RecordList::RecordList(const QStringList& headers, QWidget* parent) : QTreeWidget(parent) {
  setColumnCount(static_cast<int>(headers.size()));
  setHeaderLabels(headers);
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  setAlternatingRowColors(true);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  header()->setStretchLastSection(true);
  QFont mono(QStringLiteral("DejaVu Sans Mono"));
  mono.setStyleHint(QFont::Monospace);
  setFont(mono);
}

void RecordList::Add(const QStringList& columns, std::string record) {
  if (topLevelItemCount() >= kMaxRows) {
    // The oldest row and its record go together so the two stay index-aligned; with kMaxRows at
    // 10000, the 10001st Add drops row 0.
    delete takeTopLevelItem(0);
    records_.pop_front();
  }
  auto* item = new QTreeWidgetItem(columns);
  // A long frame is cut in its column: its tooltip holds it whole.
  for (int i = 0; i < columns.size(); ++i) item->setToolTip(i, columns[i]);
  addTopLevelItem(item);
  records_.push_back(std::move(record));
}

void RecordList::Clear() {
  clear();
  records_.clear();
}

bool RecordList::SaveTo(const QString& path) const {
  // Truncates any existing file; a failed open leaves the stream bad, which the final check
  // reports as false.
  std::ofstream file(path.toStdString(), std::ios::out | std::ios::trunc);
  for (const std::string& record : records_) file << record << '\n';
  file.flush();
  return static_cast<bool>(file);
}

QString RecordList::Text() const {
  QStringList lines;
  lines << Row(*headerItem(), columnCount());
  for (int i = 0; i < topLevelItemCount(); ++i) lines << Row(*topLevelItem(i), columnCount());
  return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

}  // namespace ardvane

/*
 * Aligns tab-separated log lines into shared columns. Add measures the text before each run of
 * tabs and recomputes the column positions, counting from the last tab backward. Stops turns one
 * line into tab stops against those columns, and Clear forgets all lines.
 */
#include "ui/log_columns.h"

#include <QFontMetricsF>
#include <algorithm>

namespace ardvane {

LogColumns::LogColumns(const QFont& font)
    : font_(font), gap_(QFontMetricsF(font).horizontalAdvance(QStringLiteral("    "))) {}

bool LogColumns::Add(const QString& line) {
  Runs runs = Split(line);
  // A line without a tab is not kept and never moves the columns.
  if (runs.tabs.empty()) return false;
  lines_.push_back(std::move(runs.before));
  std::vector<qreal> columns = Columns();
  // Returns true only when the column positions differ from before, including a change in how many
  // there are.
  const bool moved = columns != columns_;
  columns_ = std::move(columns);
  return moved;
}

void LogColumns::Clear() {
  lines_.clear();
  columns_.clear();
}

QList<QTextOption::Tab> LogColumns::Stops(const QString& line) const {
  const Runs runs = Split(line);
  QList<QTextOption::Tab> stops;
  const std::size_t count = runs.tabs.size();
  qreal x = 0;
  for (std::size_t i = 0; i < count; ++i) {
    x += runs.before[i];
    const std::size_t from_end = count - 1 - i;
    // Columns are matched from the line's last tab run backward, so lines with fewer runs still
    // line up at their ends. A run with no known column stops one gap past its text.
    const qreal column = from_end < columns_.size() ? columns_[from_end] : x + gap_;
    // All but the last tab of a run step one pixel on; the last one reaches the column.
    for (int t = 1; t < runs.tabs[i]; ++t)
      stops.append(QTextOption::Tab(x + t, QTextOption::LeftTab));
    stops.append(QTextOption::Tab(column, QTextOption::LeftTab));
    x = column;
  }
  return stops;
}

LogColumns::Runs LogColumns::Split(const QString& line) const {
  const QFontMetricsF metrics(font_);
  Runs runs;
  qsizetype start = 0;
  for (qsizetype i = 0; i < line.size();) {
    if (line[i] != QLatin1Char('\t')) {
      ++i;
      continue;
    }
    // before holds the pixel width of the text ahead of each tab run; text after the last tab is
    // not measured.
    runs.before.push_back(metrics.horizontalAdvance(line.mid(start, i - start)));
    int tabs = 0;
    for (; i < line.size() && line[i] == QLatin1Char('\t'); ++i) ++tabs;
    runs.tabs.push_back(tabs);
    start = i;
  }
  return runs;
}

std::vector<qreal> LogColumns::Columns() const {
  std::size_t count = 0;
  for (const auto& before : lines_) count = std::max(count, before.size());
  std::vector<qreal> columns(count, 0);
  // From the first column on: a column starts after the widest text that ends before it.
  for (std::size_t from_end = count; from_end-- > 0;) {
    qreal widest = 0;
    for (const auto& before : lines_) {
      if (from_end >= before.size()) continue;
      const std::size_t run = before.size() - 1 - from_end;
      // A run's width is added to the position of the column before it, or to zero for a line's
      // first run. Example: runs 40 and 30 wide with a 20-pixel gap put the earlier column at 60
      // and the later one at 110.
      const qreal start = from_end + 1 < before.size() ? columns[from_end + 1] : 0;
      widest = std::max(widest, start + before[run]);
    }
    columns[from_end] = widest + gap_;
  }
  return columns;
}

}  // namespace ardvane

#ifndef ARDVANE_UI_LOG_COLUMNS_H_
#define ARDVANE_UI_LOG_COLUMNS_H_

#include <QFont>
#include <QList>
#include <QString>
#include <QTextOption>
#include <vector>

namespace ardvane {

// Lines the columns of the comms log up, whatever the number of tabs between them: each run
// of tabs in a line moves on to the next column, the runs counted from the line's end, so
// the values of the register listing start at one place and its header's "Name" and
// "Value" stand over their columns. A column starts a gap of four characters after the
// widest text before it. The text keeps its tabs; only the stops differ from line to line.
class LogColumns {
 public:
  explicit LogColumns(const QFont& font);

  // Takes a line into account; true when a column moved, so that the stops of the earlier
  // lines are out of date.
  bool Add(const QString& line);
  void Clear();

  // The tab stops that put each run of tabs of `line` at its column.
  QList<QTextOption::Tab> Stops(const QString& line) const;

 private:
  // The width of the text before each run of tabs of a line, and the number of tabs of each
  // run.
  struct Runs {
    std::vector<qreal> before;
    std::vector<int> tabs;
  };
  Runs Split(const QString& line) const;
  std::vector<qreal> Columns() const;

  QFont font_;
  qreal gap_;
  std::vector<std::vector<qreal>> lines_;  // Runs::before of each line that has tabs
  std::vector<qreal> columns_;             // column starts, the last column first
};

}  // namespace ardvane

#endif  // ARDVANE_UI_LOG_COLUMNS_H_

#ifndef ARDVANE_UI_RECORD_LIST_H_
#define ARDVANE_UI_RECORD_LIST_H_

#include <QStringList>
#include <QTreeWidget>
#include <deque>
#include <string>

namespace ardvane {

// A list of events, one row each, that keeps every row's trace record (one JSON object) so
// that it can be saved as JSON Lines. It holds the newest kMaxRows rows.
class RecordList : public QTreeWidget {
 public:
  static constexpr int kMaxRows = 10000;

  RecordList(const QStringList& headers, QWidget* parent);

  // Adds a row at the bottom, dropping the oldest one when the list is full.
  void Add(const QStringList& columns, std::string record);
  void Clear();

  // The records, one a line. False when the file cannot be written.
  bool SaveTo(const QString& path) const;
  // The header and the rows as tab-separated lines, as a spreadsheet takes them.
  QString Text() const;

 private:
  std::deque<std::string> records_;
};

}  // namespace ardvane

#endif  // ARDVANE_UI_RECORD_LIST_H_

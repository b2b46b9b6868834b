#ifndef ARDVANE_UI_LOG_VIEW_H_
#define ARDVANE_UI_LOG_VIEW_H_

#include <QTextEdit>

#include "core/memo_control.h"
#include "ui/control_view.h"
#include "ui/log_columns.h"
#include "ui/view_registry.h"

namespace ardvane {

// The comms log: read-only lines with a vertical scroll bar. While it shows its last line it
// follows new lines, as a terminal does; scrolled up, it stays where the user left it, and
// Ctrl+End goes back to the end. Tab-separated columns line up (LogColumns). "Save Log..."
// (context menu, Ctrl+S) writes the lines, tabs kept, to a text file.
class LogView : public QTextEdit, public ControlView {
 public:
  LogView(ViewRegistry& views, const MemoControl& control, QWidget* parent);

  void Refresh() override;

  // Writes the log's lines to the file at `path`; false when the file cannot be written.
  bool SaveTo(const QString& path) const;

 protected:
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void AppendLine(const QString& line);
  void SetAllStops();
  void SaveWithDialog();

  const MemoControl& control_;
  QAction* save_action_;
  LogColumns columns_;
  std::size_t shown_lines_ = 0;
  bool follow_ = true;
};

}  // namespace ardvane

#endif  // ARDVANE_UI_LOG_VIEW_H_

/*
 * Shows the control's lines in a read-only text edit. Each Refresh appends only the lines past
 * shown_lines_, and empties the view first when the control holds fewer lines than are shown. Each
 * appended line gets its tab stops from columns_; when a new line moves a column, SetAllStops
 * gives every block that has a tab the new stops. The scroll bar's valueChanged handler keeps
 * follow_ true while the view sits within a line of the bottom, and its rangeChanged handler then
 * keeps the bottom in view as lines arrive. Saving writes the control's raw lines, not the
 * document's text.
 */
#include "ui/log_view.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QSaveFile>
#include <QScrollBar>
#include <QTextBlock>

#include "ui/latin1.h"

namespace ardvane {

// columns_ is measured with the font the widget has here; changeEvent rebuilds it when the font
// changes.
LogView::LogView(ViewRegistry& views, const MemoControl& control, QWidget* parent)
    : QTextEdit(parent),
      control_(control),
      save_action_(new QAction(QStringLiteral("Save Log\u2026"), this)),
      columns_(font()) {
  setReadOnly(true);
  setAcceptRichText(false);
  setUndoRedoEnabled(false);
  setLineWrapMode(QTextEdit::NoWrap);
  setTabChangesFocus(true);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Keyboard selection makes Ctrl+Home and Ctrl+End work in the read-only text.
  setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

  QScrollBar* bar = verticalScrollBar();
  // Within a line of the end counts as at the end: the last line is in view.
  connect(bar, &QScrollBar::valueChanged, [this, bar](int value) {
    // With a line spacing of 16 and a maximum of 400, any value from 384 up counts as following.
    follow_ = value >= bar->maximum() - fontMetrics().lineSpacing();
  });
  connect(bar, &QScrollBar::rangeChanged, [this, bar](int, int maximum) {
    // Each new line raises the maximum; the value follows it only while follow_ holds, so a view
    // scrolled up stays where it is.
    if (follow_) bar->setValue(maximum);
  });

  save_action_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  save_action_->setShortcutContext(Qt::WindowShortcut);
  connect(save_action_, &QAction::triggered, [this] { SaveWithDialog(); });
  addAction(save_action_);
  views.Add(control_, this, this);
}

void LogView::Refresh() {
  const auto& lines = control_.Lines();
  // The log only grows line by line or is emptied.
  if (lines.size() < shown_lines_) {
    clear();
    columns_.Clear();
    shown_lines_ = 0;
  }
  bool moved = false;
  // Each line is measured before it is appended, so its own block is laid out with stops that
  // already include its widths.
  for (; shown_lines_ < lines.size(); ++shown_lines_) {
    const QString line = ToQt(lines[shown_lines_]);
    // Add is called before the ||, so every line is measured even after moved is already true.
    moved = columns_.Add(line) || moved;
    AppendLine(line);
  }
  // A wider text moves a column: the earlier lines take the new stops.
  if (moved) SetAllStops();
}

bool LogView::SaveTo(const QString& path) const {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  for (const std::string& line : control_.Lines()) {
    // Writes the stored bytes as they are, tabs included, with a newline after every line, the
    // last one too.
    file.write(line.data(), static_cast<qint64>(line.size()));
    file.write("\n", 1);
  }
  // QSaveFile replaces the file at path only on a successful commit, so a failed write leaves any
  // earlier file in place and returns false.
  return file.commit();
}

void LogView::changeEvent(QEvent* event) {
  QTextEdit::changeEvent(event);
  if (event->type() != QEvent::FontChange) return;
  // A new font changes every width, so the columns are measured again from all of the control's
  // lines and every block takes the new stops.
  columns_ = LogColumns(font());
  for (const std::string& line : control_.Lines()) columns_.Add(ToQt(line));
  SetAllStops();
}

void LogView::keyPressEvent(QKeyEvent* event) {
  QTextEdit::keyPressEvent(event);
  // The base class only moves the cursor; setting the scroll bar to its maximum also makes
  // valueChanged set follow_ again.
  if (event->matches(QKeySequence::MoveToEndOfDocument)) {
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
  }
}

void LogView::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu(event->pos());
  menu->addSeparator();
  menu->addAction(save_action_);
  menu->exec(event->globalPos());
  // The menu is created for each event, so it is deleted once exec returns.
  delete menu;
}

void LogView::AppendLine(const QString& line) {
  QTextCursor cursor(document());
  cursor.movePosition(QTextCursor::End);
  QTextBlockFormat format;
  format.setTabPositions(columns_.Stops(line));
  // The empty log has one empty line: the first line of text goes into it.
  if (shown_lines_ == 0) {
    cursor.setBlockFormat(format);
  } else {
    cursor.insertBlock(format);
  }
  cursor.insertText(line);
}

void LogView::SetAllStops() {
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
    const QString text = block.text();
    // A line without a tab has no column to line up, so its block is left as it is.
    if (!text.contains(QLatin1Char('\t'))) continue;
    QTextBlockFormat format = block.blockFormat();
    format.setTabPositions(columns_.Stops(text));
    QTextCursor(block).setBlockFormat(format);
  }
}

void LogView::SaveWithDialog() {
  const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save Log"),
                                                    QStringLiteral("comms-log.txt"),
                                                    QStringLiteral("Text files (*.txt)"));
  // An empty path means the dialog was cancelled, which shows nothing; only a failed SaveTo shows
  // the warning.
  if (path.isEmpty() || SaveTo(path)) return;
  QMessageBox::warning(this, QStringLiteral("Ardvane"),
                       QStringLiteral("Could not write the log to %1").arg(path));
}

}  // namespace ardvane

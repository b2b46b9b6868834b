#include "ui/log_view.h"

#include "ui/latin1.h"

namespace ardvane {

LogView::LogView(ViewRegistry& views, const MemoControl& control, QWidget* parent)
    : QPlainTextEdit(parent), control_(control) {
  setReadOnly(true);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  views.Add(control_, this, this);
}

void LogView::Refresh() {
  const auto& lines = control_.Lines();
  // The log only grows line by line or is emptied.
  if (lines.size() < shown_lines_) {
    clear();
    shown_lines_ = 0;
  }
  for (; shown_lines_ < lines.size(); ++shown_lines_) appendPlainText(ToQt(lines[shown_lines_]));
}

}  // namespace ardvane

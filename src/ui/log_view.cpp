#include "ui/log_view.h"

#include <QEvent>
#include <QFontMetricsF>

#include "ui/latin1.h"

namespace ardvane {

LogView::LogView(ViewRegistry& views, const MemoControl& control, QWidget* parent)
    : QPlainTextEdit(parent), control_(control) {
  setReadOnly(true);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  SetTabStops();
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

void LogView::changeEvent(QEvent* event) {
  QPlainTextEdit::changeEvent(event);
  if (event->type() == QEvent::FontChange) SetTabStops();
}

void LogView::SetTabStops() {
  constexpr int kTabCharacters = 7;
  setTabStopDistance(kTabCharacters * QFontMetricsF(font()).horizontalAdvance(QLatin1Char(' ')));
}

}  // namespace ardvane

/*
 * Paints a round lamp in the given colour when the PictureControl is visible and in grey
 * otherwise, with an optional caption to its right. Refresh only schedules a repaint, and
 * paintEvent reads the control's state.
 */
#include "ui/lamp_widget.h"

#include <QPainter>
#include <QRadialGradient>

namespace ardvane {

namespace {

constexpr int kLampSize = 18;
constexpr int kGap = 6;

}  // namespace

LampWidget::LampWidget(ViewRegistry& views, const PictureControl& control, const QString& caption,
                       const QColor& lit_color, QWidget* parent)
    : QWidget(parent), control_(control), caption_(caption), lit_color_(lit_color) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  views.Add(control_, this, this);
}

QSize LampWidget::sizeHint() const {
  // The width is the 18-pixel lamp plus 4 pixels of margin, then, when there is a caption, a
  // 6-pixel gap and the caption's width. The height is the larger of the lamp and one text line.
  const int text = caption_.isEmpty() ? 0 : kGap + fontMetrics().horizontalAdvance(caption_);
  return QSize(kLampSize + 4 + text, std::max(kLampSize + 4, fontMetrics().height()));
}

void LampWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF lamp(2, (height() - kLampSize) / 2.0, kLampSize, kLampSize);
  const bool lit = control_.Visible();
  const QColor base = lit ? lit_color_ : QColor(0x4a, 0x52, 0x58);
  // The gradient centre sits 3 pixels up and to the left of the lamp's centre, so the lighter
  // colour shows as a highlight.
  QRadialGradient glow(lamp.center() - QPointF(3, 3), kLampSize * 0.7);
  glow.setColorAt(0, lit ? base.lighter(170) : base.lighter(130));
  glow.setColorAt(1, base);
  painter.setPen(QPen(QColor(0x22, 0x28, 0x2c), 1.5));
  painter.setBrush(glow);
  painter.drawEllipse(lamp);
  if (caption_.isEmpty()) return;
  painter.setPen(palette().color(QPalette::WindowText));
  // The caption starts 6 pixels past the lamp's right edge and is centred vertically.
  painter.drawText(QRectF(lamp.right() + kGap, 0, width(), height()),
                   Qt::AlignLeft | Qt::AlignVCenter, caption_);
}

}  // namespace ardvane

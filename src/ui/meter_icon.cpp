/*
 * Draws each MeterIcon as flat vector shapes in a single colour. PaintMeterIcon saves the painter,
 * maps onto the 100 x 100 grid a square that is as wide as the box's shorter side and centred in
 * the box, and calls the one drawing function for the icon. It then restores the painter, so the
 * caller's pen, brush, font and transform come back unchanged. The drawing functions work only in
 * grid coordinates and set their own pen and brush before each shape.
 */
#include "ui/meter_icon.h"

#include <QFont>
#include <QPainterPath>
#include <QPolygonF>

namespace ardvane {

namespace {

// Every icon is drawn on a 100 x 100 grid.
constexpr double kGrid = 100.0;

// Outlined shapes use round caps and joins, so their line ends and corners are rounded at any
// scale.
QPen Stroke(const QColor& color, double width) {
  return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void PaintBolt(QPainter& p, const QColor& color) {
  // The bolt is both filled and outlined; the 3-unit pen is centred on the edge, so the bolt grows
  // by 1.5 units on each side.
  const QPolygonF bolt({{62, 4}, {22, 56}, {47, 56}, {36, 96}, {79, 40}, {54, 40}, {70, 4}});
  p.setPen(Stroke(color, 3));
  p.setBrush(color);
  p.drawPolygon(bolt);
}

void PaintDrop(QPainter& p, const QColor& color) {
  QPainterPath drop;
  drop.moveTo(50, 5);
  drop.cubicTo(50, 5, 18, 42, 18, 64);
  drop.cubicTo(18, 82, 32, 95, 50, 95);
  drop.cubicTo(68, 95, 82, 82, 82, 64);
  drop.cubicTo(82, 42, 50, 5, 50, 5);
  QPainterPath shine;
  shine.addEllipse(QRectF(30, 60, 10, 20));
  // The shine is cut out of the drop instead of painted over it, so whatever lies under the icon
  // shows through it.
  p.fillPath(drop.subtracted(shine), color);
}

void PaintFlame(QPainter& p, const QColor& color) {
  QPainterPath outer;
  outer.moveTo(50, 3);
  outer.cubicTo(60, 26, 82, 38, 82, 64);
  outer.cubicTo(82, 83, 68, 97, 50, 97);
  outer.cubicTo(32, 97, 18, 83, 18, 64);
  outer.cubicTo(18, 48, 28, 38, 34, 24);
  outer.cubicTo(40, 34, 42, 40, 44, 46);
  outer.cubicTo(50, 32, 53, 18, 50, 3);
  QPainterPath inner;
  inner.moveTo(50, 52);
  inner.cubicTo(56, 64, 66, 70, 66, 80);
  inner.cubicTo(66, 89, 59, 93, 50, 93);
  inner.cubicTo(41, 93, 34, 89, 34, 80);
  inner.cubicTo(34, 70, 46, 64, 50, 52);
  // Subtracting the inner tongue leaves a hollow in the lower part of the flame, which spans y 52
  // to 93 inside the outer shape's 97.
  p.fillPath(outer.subtracted(inner), color);
}

void PaintClock(QPainter& p, const QColor& color) {
  p.setPen(Stroke(color, 8));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(50, 50), 42, 42);
  p.setPen(Stroke(color, 7));
  p.drawLine(QPointF(50, 50), QPointF(50, 22));
  p.drawLine(QPointF(50, 50), QPointF(70, 60));
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  p.drawEllipse(QPointF(50, 50), 6, 6);
}

void PaintCoin(QPainter& p, const QColor& color) {
  p.setPen(Stroke(color, 7));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(50, 50), 43, 43);
  QFont font = p.font();
  font.setBold(true);
  font.setPixelSize(60);
  p.setFont(font);
  // drawText uses the pen's colour, so the stroke pen is replaced by a plain pen of the same
  // colour.
  p.setPen(color);
  // The $ is centred in the whole grid, and its 60-pixel size is in grid units, so it scales with
  // the icon.
  p.drawText(QRectF(0, 0, kGrid, kGrid), Qt::AlignCenter, QStringLiteral("$"));
}

// A relay contact between two terminals; open, the blade stands up.
void PaintLatch(QPainter& p, const QColor& color, bool closed) {
  p.setPen(Stroke(color, 7));
  p.drawLine(QPointF(3, 62), QPointF(12, 62));
  p.drawLine(QPointF(88, 62), QPointF(97, 62));
  // Closed, the blade reaches the right terminal at (80, 62); open, it rises to (72, 22) and
  // leaves a gap.
  p.drawLine(QPointF(20, 62), closed ? QPointF(80, 62) : QPointF(72, 22));
  p.setPen(Stroke(color, 5));
  p.setBrush(Qt::NoBrush);
  // The rings have no brush, so the blade's end stays visible inside the left ring.
  p.drawEllipse(QPointF(20, 62), 8, 8);
  p.drawEllipse(QPointF(80, 62), 8, 8);
}

void PaintWarning(QPainter& p, const QColor& color) {
  p.setPen(Stroke(color, 8));
  p.setBrush(Qt::NoBrush);
  p.drawPolygon(QPolygonF({{50, 8}, {94, 88}, {6, 88}}));
  p.setPen(Stroke(color, 9));
  p.drawLine(QPointF(50, 38), QPointF(50, 60));
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  p.drawEllipse(QPointF(50, 75), 5.5, 5.5);
}

}  // namespace

void PaintMeterIcon(QPainter& painter, MeterIcon icon, const QRectF& box, const QColor& color) {
  // A 40 x 20 box gives a side of 20: the grid is scaled by 0.2, and its top-left lands 10 right
  // of the box's top-left, which centres it across.
  const double side = std::min(box.width(), box.height());
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.translate(box.center() - QPointF(side / 2, side / 2));
  painter.scale(side / kGrid, side / kGrid);
  // Every enumerator has a case; a value outside them draws nothing, but the painter is still
  // restored.
  switch (icon) {
    case MeterIcon::kElectricity:
      PaintBolt(painter, color);
      break;
    case MeterIcon::kWater:
      PaintDrop(painter, color);
      break;
    case MeterIcon::kGas:
      PaintFlame(painter, color);
      break;
    case MeterIcon::kTime:
      PaintClock(painter, color);
      break;
    case MeterIcon::kCurrency:
      PaintCoin(painter, color);
      break;
    case MeterIcon::kLatchOpen:
      PaintLatch(painter, color, false);
      break;
    case MeterIcon::kLatchClosed:
      PaintLatch(painter, color, true);
      break;
    case MeterIcon::kTamper:
      PaintWarning(painter, color);
      break;
  }
  painter.restore();
}

}  // namespace ardvane

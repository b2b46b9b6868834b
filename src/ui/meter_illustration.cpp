/*
 * Paints a fixed picture of a meter in paintEvent: a shaded case, a dark display with the
 * electricity icon and a sample reading, a keypad of twelve keys, and a red lamp near the bottom.
 * Every position is a fixed pixel value inside the 260 x 360 size hint, which the constructor
 * makes the widget's fixed size.
 */
#include "ui/meter_illustration.h"

#include <QLinearGradient>
#include <QPainter>

#include "ui/meter_icon.h"

namespace ardvane {

MeterIllustration::MeterIllustration(QWidget* parent) : QWidget(parent) {
  // Fixing the size to the hint keeps every hard-coded coordinate in paintEvent inside the widget.
  setFixedSize(sizeHint());
}

void MeterIllustration::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);

  // Case.
  const QRectF body(10, 10, 240, 340);
  QLinearGradient shell(body.topLeft(), body.bottomLeft());
  shell.setColorAt(0, QColor(0xf4, 0xf6, 0xf8));
  shell.setColorAt(1, QColor(0xd5, 0xdb, 0xe1));
  p.setPen(QPen(QColor(0x8a, 0x96, 0xa3), 2));
  p.setBrush(shell);
  p.drawRoundedRect(body, 26, 26);

  // Display with a reading and the electricity sign.
  const QRectF display(34, 40, 192, 84);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x16, 0x24, 0x29));
  p.drawRoundedRect(display, 10, 10);
  PaintMeterIcon(p, MeterIcon::kElectricity, QRectF(44, 50, 26, 26), QColor(0x9b, 0xf0, 0xcf));
  QFont digits(QStringLiteral("DejaVu Sans Mono"));
  digits.setPixelSize(34);
  digits.setBold(true);
  p.setFont(digits);
  p.setPen(QColor(0x9b, 0xf0, 0xcf));
  p.drawText(display.adjusted(0, 20, -14, 0), Qt::AlignRight | Qt::AlignVCenter,
             QStringLiteral("125.4"));

  // Keypad: four rows of three keys.
  p.setFont(QFont(QStringLiteral("DejaVu Sans"), 13, QFont::Bold));
  const QString captions = QStringLiteral("123456789<0#");
  for (int i = 0; i < 12; ++i) {
    // Keys step 58 across and 46 down. Key 7, the "8", is column 1 and row 2, so its box starts at
    // (104, 240).
    const QRectF key(46 + (i % 3) * 58, 148 + (i / 3) * 46, 50, 36);
    p.setPen(QPen(QColor(0x9a, 0xa5, 0xb1), 1));
    p.setBrush(QColor(0xfb, 0xfc, 0xfd));
    p.drawRoundedRect(key, 8, 8);
    p.setPen(QColor(0x2b, 0x33, 0x3b));
    // mid(i, 1) takes the key's own character, so the order of the string is the keypad's reading
    // order.
    p.drawText(key, Qt::AlignCenter, captions.mid(i, 1));
  }

  // Load lamp.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xff, 0x4d, 0x4d));
  // The lamp's centre is 8 above y 338, in the middle of the case across: 10 + 240 / 2 = 130.
  p.drawEllipse(QPointF(130, 338 - 8), 5, 5);
}

}  // namespace ardvane

#ifndef ARDVANE_UI_METER_ICON_H_
#define ARDVANE_UI_METER_ICON_H_

#include <QColor>
#include <QPainter>
#include <QRectF>

namespace ardvane {

// The pictures of the meter's display, drawn as flat one-colour icons.
enum class MeterIcon {
  kElectricity,
  kWater,
  kGas,
  kTime,
  kCurrency,
  kLatchOpen,
  kLatchClosed,
  kTamper,
};

// Draws icon centred in box, as large as the box's shorter side, in color.
void PaintMeterIcon(QPainter& painter, MeterIcon icon, const QRectF& box, const QColor& color);

}  // namespace ardvane

#endif  // ARDVANE_UI_METER_ICON_H_

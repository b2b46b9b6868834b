/*
 * Draws a fixed-size meter icon in one color, shown or hidden as the picture control says, keeping
 * its layout slot while hidden.
 */
#include "ui/picture_widget.h"

#include <QPainter>

#include "ui/widget_visibility.h"

namespace ardvane {

PictureWidget::PictureWidget(ViewRegistry& views, const PictureControl& control, MeterIcon icon,
                             const QColor& color, int size, QWidget* parent)
    : QWidget(parent), control_(control), icon_(icon), color_(color) {
  setFixedSize(size, size);
  KeepPlaceWhenHidden(this);
  views.Add(control_, this, this);
}

void PictureWidget::Refresh() { ShowAsModel(this, control_.Visible()); }

void PictureWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The 2-pixel inset keeps the icon off the edges: a 24-pixel widget paints into a 20 by 20 box.
  PaintMeterIcon(painter, icon_, QRectF(rect()).adjusted(2, 2, -2, -2), color_);
}

}  // namespace ardvane

/*
 * Wraps the Fusion style and changes only layout margins and spacing: 7 pixels left, right and
 * bottom, 5 on top and 5 between items. Every other metric comes from Fusion.
 */
#include "ui/compact_style.h"

#include <QStyleFactory>

namespace ardvane {

CompactStyle::CompactStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

int CompactStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                              const QWidget* widget) const {
  switch (metric) {
    case PM_LayoutLeftMargin:
    case PM_LayoutRightMargin:
    case PM_LayoutBottomMargin:
      return 7;
    case PM_LayoutTopMargin:
      return 5;
    case PM_LayoutHorizontalSpacing:
    case PM_LayoutVerticalSpacing:
      return 5;
    default:
      return QProxyStyle::pixelMetric(metric, option, widget);
  }
}

}  // namespace ardvane

#ifndef ARDVANE_UI_COMPACT_STYLE_H_
#define ARDVANE_UI_COMPACT_STYLE_H_

#include <QProxyStyle>

namespace ardvane {

// Fusion with narrower margins inside groups and less room between controls, so that both
// pages fit a 1024 x 600 screen.
class CompactStyle : public QProxyStyle {
 public:
  CompactStyle();

  int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr) const override;
};

}  // namespace ardvane

#endif  // ARDVANE_UI_COMPACT_STYLE_H_

#include "ui/display_readout.h"

#include <QFontMetrics>
#include <algorithm>

namespace ardvane {

namespace {

// The digits fill at most this share of the line's height.
constexpr double kHeightShare = 0.78;
constexpr int kSmallestPixels = 6;
constexpr int kMinimumLineHeight = 44;
constexpr int kMaximumLineHeight = 120;

QFont DisplayFont(int pixels) {
  QFont font(QStringLiteral("DejaVu Sans Mono"));
  font.setStyleHint(QFont::Monospace);
  font.setBold(true);
  font.setPixelSize(pixels);
  return font;
}

// The font that shows `text` whole in a line `width` pixels wide and `height` high, in the
// display's typeface, as large as the height allows.
QFont FittedFont(const QString& text, int width, int height) {
  int pixels = std::max(kSmallestPixels, static_cast<int>(height * kHeightShare));
  const int advance = QFontMetrics(DisplayFont(pixels)).horizontalAdvance(text);
  if (advance > width && advance > 0) {
    pixels = std::max(kSmallestPixels, pixels * width / advance);
  }
  // Hinting makes the advance not quite proportional to the size: step down until it fits.
  while (pixels > kSmallestPixels &&
         QFontMetrics(DisplayFont(pixels)).horizontalAdvance(text) > width) {
    --pixels;
  }
  return DisplayFont(pixels);
}

}  // namespace

DisplayReadout::DisplayReadout(ViewRegistry& views, const TextControl& control, QWidget* parent)
    : CaptionLabel(views, control, parent) {
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  setMinimumHeight(kMinimumLineHeight);
  setMaximumHeight(kMaximumLineHeight);
  setAlignment(Qt::AlignRight | Qt::AlignBottom);
  FitFont();
}

void DisplayReadout::Refresh() {
  CaptionLabel::Refresh();
  FitFont();
}

void DisplayReadout::resizeEvent(QResizeEvent* event) {
  CaptionLabel::resizeEvent(event);
  FitFont();
}

void DisplayReadout::FitFont() {
  const QRect area = contentsRect();
  const QFont fitted = FittedFont(text(), area.width(), area.height());
  if (fitted != font()) setFont(fitted);
}

}  // namespace ardvane

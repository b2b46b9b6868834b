#ifndef ARDVANE_UI_METER_ILLUSTRATION_H_
#define ARDVANE_UI_METER_ILLUSTRATION_H_

#include <QWidget>

namespace ardvane {

// The introduction page's picture: a prepayment meter with its display and keypad.
class MeterIllustration : public QWidget {
 public:
  explicit MeterIllustration(QWidget* parent);

  QSize sizeHint() const override { return QSize(260, 360); }

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace ardvane

#endif  // ARDVANE_UI_METER_ILLUSTRATION_H_

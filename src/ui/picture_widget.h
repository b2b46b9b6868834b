#ifndef ARDVANE_UI_PICTURE_WIDGET_H_
#define ARDVANE_UI_PICTURE_WIDGET_H_

#include <QWidget>

#include "core/picture_control.h"
#include "ui/control_view.h"
#include "ui/meter_icon.h"
#include "ui/view_registry.h"

namespace ardvane {

// A picture of the meter's display, shown or hidden by the meter. A hidden picture keeps
// its place.
class PictureWidget : public QWidget, public ControlView {
 public:
  PictureWidget(ViewRegistry& views, const PictureControl& control, MeterIcon icon,
                const QColor& color, int size, QWidget* parent);

  void Refresh() override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const PictureControl& control_;
  MeterIcon icon_;
  QColor color_;
};

}  // namespace ardvane

#endif  // ARDVANE_UI_PICTURE_WIDGET_H_

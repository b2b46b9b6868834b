#ifndef ARDVANE_UI_LAMP_WIDGET_H_
#define ARDVANE_UI_LAMP_WIDGET_H_

#include <QWidget>

#include "core/picture_control.h"
#include "ui/control_view.h"
#include "ui/view_registry.h"

namespace ardvane {

// A round indicator lamp with its caption beside it; the meter lights and puts it out.
class LampWidget : public QWidget, public ControlView {
 public:
  LampWidget(ViewRegistry& views, const PictureControl& control, const QString& caption,
             const QColor& lit_color, QWidget* parent);

  void Refresh() override { update(); }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const PictureControl& control_;
  QString caption_;
  QColor lit_color_;
};

}  // namespace ardvane

#endif  // ARDVANE_UI_LAMP_WIDGET_H_

#ifndef ARDVANE_UI_WIDGET_VISIBILITY_H_
#define ARDVANE_UI_WIDGET_VISIBILITY_H_

#include <QWidget>

namespace ardvane {

// Lets a widget that the meter shows and hides keep its place in the layout while hidden, so
// that the widgets around it stay still.
inline void KeepPlaceWhenHidden(QWidget* widget) {
  QSizePolicy policy = widget->sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  widget->setSizePolicy(policy);
}

// Shows or hides a widget as the model says, touching it only on a change.
inline void ShowAsModel(QWidget* widget, bool visible) {
  if (widget->isHidden() == visible) widget->setVisible(visible);
}

}  // namespace ardvane

#endif  // ARDVANE_UI_WIDGET_VISIBILITY_H_

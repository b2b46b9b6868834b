#ifndef ARDVANE_UI_VIEW_REGISTRY_H_
#define ARDVANE_UI_VIEW_REGISTRY_H_

#include <QWidget>
#include <map>
#include <string>
#include <vector>

#include "core/control.h"
#include "core/control_registry.h"
#include "ui/control_view.h"

namespace ardvane {

// Connects the model's controls to the widgets that show them: it is the model's observer
// and refreshes every view of a control that changed. It also finds a control's widget by
// name, for the keyboard focus the model asks for.
class ViewRegistry {
 public:
  explicit ViewRegistry(ControlRegistry& controls);
  ~ViewRegistry();
  ViewRegistry(const ViewRegistry&) = delete;
  ViewRegistry& operator=(const ViewRegistry&) = delete;

  // Adds a view of control, shown by widget, and brings it up to date. The widget takes the
  // control's name as its object name.
  void Add(const Control& control, ControlView* view, QWidget* widget);
  // A further view of a control whose widget is another (a note beside it).
  void AddView(const Control& control, ControlView* view);

  // The widget of the control of that name, or nullptr.
  QWidget* WidgetNamed(const std::string& name) const;

 private:
  void Refresh(const Control& control);

  ControlRegistry& controls_;
  std::map<const Control*, std::vector<ControlView*>> views_;
  std::map<std::string, QWidget*> widgets_;
};

}  // namespace ardvane

#endif  // ARDVANE_UI_VIEW_REGISTRY_H_

/*
 * Keeps two maps: the views of each control, keyed by the control's address, and each control's
 * widget, keyed by its name. The constructor hands the control registry a callback that refreshes
 * one control's views, and the destructor clears it. The registry must therefore outlive this
 * object.
 */
#include "ui/view_registry.h"

#include "ui/latin1.h"

namespace ardvane {

ViewRegistry::ViewRegistry(ControlRegistry& controls) : controls_(controls) {
  // The callback captures this, which is why the destructor must remove it before the object goes.
  controls_.SetObserver([this](const Control& control) { Refresh(control); });
}

ViewRegistry::~ViewRegistry() { controls_.SetObserver(nullptr); }

void ViewRegistry::Add(const Control& control, ControlView* view, QWidget* widget) {
  widget->setObjectName(ToQt(control.Name()));
  // emplace keeps the first widget when a name is added twice, so WidgetNamed then returns that
  // first one.
  widgets_.emplace(control.Name(), widget);
  AddView(control, view);
}

void ViewRegistry::AddView(const Control& control, ControlView* view) {
  // The key is the control's address, so a control must stay at one place for as long as its views
  // are registered.
  views_[&control].push_back(view);
  view->Refresh();
}

QWidget* ViewRegistry::WidgetNamed(const std::string& name) const {
  auto it = widgets_.find(name);
  return it == widgets_.end() ? nullptr : it->second;
}

void ViewRegistry::Refresh(const Control& control) {
  auto it = views_.find(&control);
  // A change to a control with no registered views does nothing.
  if (it == views_.end()) return;
  for (ControlView* view : it->second) view->Refresh();
}

}  // namespace ardvane

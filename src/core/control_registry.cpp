/*
 * Keeps controls by name and passes changes and handlers to optional hooks: with no observer a
 * change goes unreported, with no dispatcher the handler runs at once.
 */
#include "core/control_registry.h"

#include "core/control.h"

namespace ardvane {

// A second control of the same name replaces the first in the map.
void ControlRegistry::Add(Control& control) { controls_[control.Name()] = &control; }

Control* ControlRegistry::Find(const std::string& name) const {
  auto it = controls_.find(name);
  return it == controls_.end() ? nullptr : it->second;
}

void ControlRegistry::Notify(const Control& control) const {
  if (observer_) observer_(control);
}

void ControlRegistry::Dispatch(const std::function<void()>& handler) const {
  if (dispatcher_) {
    dispatcher_(handler);
  } else {
    handler();
  }
}

}  // namespace ardvane

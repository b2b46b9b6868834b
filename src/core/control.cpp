/*
 * Each control adds itself to its registry on construction, which tells the observer of state
 * changes and dispatches handlers.
 */
#include "core/control.h"

#include "core/control_registry.h"

namespace ardvane {

Control::Control(ControlRegistry& registry, std::string name)
    : registry_(registry), name_(std::move(name)) {
  registry_.Add(*this);
}

void Control::Changed() { registry_.Notify(*this); }

void Control::Run(const std::function<void()>& handler) {
  if (handler) registry_.Dispatch(handler);
}

}  // namespace ardvane

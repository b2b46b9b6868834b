#ifndef ARDVANE_CORE_CONTROL_H_
#define ARDVANE_CORE_CONTROL_H_

#include <functional>
#include <string>

namespace ardvane {

class ControlRegistry;

// One control of the window as the behaviour sees it: a named piece of state (a text, a
// checked state, a selection, ...). The window mirrors it; scripts and tests read and drive
// it by name.
class Control {
 public:
  Control(ControlRegistry& registry, std::string name);
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;
  virtual ~Control() = default;

  const std::string& Name() const { return name_; }

  // The state as a script's `print` shows it.
  virtual std::string ScriptValue() const = 0;

  // Whether the window shows the control (a script's `shown`); most are never hidden.
  virtual bool Shown() const { return true; }

 protected:
  // Tells the registry's observer (the window) that the state changed.
  void Changed();

  // Runs a handler through the registry's dispatcher, which reports conversion errors.
  void Run(const std::function<void()>& handler);

 private:
  ControlRegistry& registry_;
  std::string name_;
};

}  // namespace ardvane

#endif  // ARDVANE_CORE_CONTROL_H_

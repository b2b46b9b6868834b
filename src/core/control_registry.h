#ifndef ARDVANE_CORE_CONTROL_REGISTRY_H_
#define ARDVANE_CORE_CONTROL_REGISTRY_H_

#include <functional>
#include <map>
#include <string>

namespace ardvane {

class Control;

// Finds controls by name and carries the two hooks every control uses: the observer told of
// each change, and the dispatcher that runs each handler.
class ControlRegistry {
 public:
  using Observer = std::function<void(const Control&)>;
  using Dispatcher = std::function<void(const std::function<void()>&)>;

  void Add(Control& control);
  // The control of that name, or nullptr.
  Control* Find(const std::string& name) const;
  const std::map<std::string, Control*>& All() const { return controls_; }

  void SetObserver(Observer observer) { observer_ = std::move(observer); }
  void SetDispatcher(Dispatcher dispatcher) { dispatcher_ = std::move(dispatcher); }

  void Notify(const Control& control) const;
  void Dispatch(const std::function<void()>& handler) const;

 private:
  std::map<std::string, Control*> controls_;
  Observer observer_;
  Dispatcher dispatcher_;
};

}  // namespace ardvane

#endif  // ARDVANE_CORE_CONTROL_REGISTRY_H_

#ifndef ARDVANE_CORE_MEMO_CONTROL_H_
#define ARDVANE_CORE_MEMO_CONTROL_H_

#include <string>
#include <vector>

#include "core/control.h"

namespace ardvane {

// A multi-line text (the comms log).
class MemoControl : public Control {
 public:
  MemoControl(ControlRegistry& registry, std::string name) : Control(registry, std::move(name)) {}

  const std::vector<std::string>& Lines() const { return lines_; }
  void AddLine(std::string line) {
    lines_.push_back(std::move(line));
    Changed();
  }
  void Clear() {
    lines_.clear();
    Changed();
  }

  // One line of the form NAME=LINE for each line of text.
  std::string ScriptValue() const override {
    std::string value;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      if (i > 0) value += '\n' + Name() + '=';
      value += lines_[i];
    }
    return value;
  }

 private:
  std::vector<std::string> lines_;
};

}  // namespace ardvane

#endif  // ARDVANE_CORE_MEMO_CONTROL_H_

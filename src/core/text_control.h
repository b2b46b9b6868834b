#ifndef ARDVANE_CORE_TEXT_CONTROL_H_
#define ARDVANE_CORE_TEXT_CONTROL_H_

#include <functional>
#include <string>

#include "core/control.h"

namespace ardvane {

// A text field or a caption. Setting the text never runs a rule; the field's rule runs when
// the keyboard focus leaves it (Leave).
class TextControl : public Control {
 public:
  TextControl(ControlRegistry& registry, std::string name, std::string text = "",
              bool visible = true, int max_length = 0)
      : Control(registry, std::move(name)),
        text_(std::move(text)),
        visible_(visible),
        max_length_(max_length) {}

  const std::string& Text() const { return text_; }
  // The program sets the text, whatever its length.
  void SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    Changed();
  }

  // The user types the text: the field takes no more characters than it accepts.
  void Type(std::string text) {
    if (max_length_ > 0 && static_cast<int>(text.size()) > max_length_) text.resize(max_length_);
    SetText(std::move(text));
  }

  bool Visible() const { return visible_; }
  void SetVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    Changed();
  }

  // The most characters the field accepts; 0 when unlimited.
  int MaxLength() const { return max_length_; }

  void SetExitHandler(std::function<void()> handler) { on_exit_ = std::move(handler); }
  void SetReturnHandler(std::function<void()> handler) { on_return_ = std::move(handler); }
  // The focus leaves the field.
  void Leave() { Run(on_exit_); }
  // A carriage return is typed in the field.
  void Return() { Run(on_return_); }

  std::string ScriptValue() const override { return text_; }
  bool Shown() const override { return visible_; }

 private:
  std::string text_;
  bool visible_;
  int max_length_;
  std::function<void()> on_exit_;
  std::function<void()> on_return_;
};

}  // namespace ardvane

#endif  // ARDVANE_CORE_TEXT_CONTROL_H_

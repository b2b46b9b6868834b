#ifndef ARDVANE_CORE_AT_SCOPE_END_H_
#define ARDVANE_CORE_AT_SCOPE_END_H_

#include <utility>

namespace ardvane {

// Runs an action when the scope ends, also when a value that does not convert ends the
// handler early.
template <typename Action>
class AtScopeEnd {
 public:
  explicit AtScopeEnd(Action action) : action_(std::move(action)) {}
  AtScopeEnd(const AtScopeEnd&) = delete;
  AtScopeEnd& operator=(const AtScopeEnd&) = delete;
  ~AtScopeEnd() { action_(); }

 private:
  Action action_;
};

}  // namespace ardvane

#endif  // ARDVANE_CORE_AT_SCOPE_END_H_

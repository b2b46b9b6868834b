#ifndef ARDVANE_CORE_TIMER_ID_H_
#define ARDVANE_CORE_TIMER_ID_H_

namespace ardvane {

// The meter's eight timers.
enum class TimerId {
  kCreditUpdate,
  kKeychange,
  kLoad,
  kLoadLight,
  kFlash,
  kLockout,
  kDelayLoop,
  kInactivity,
};

inline constexpr int kTimerCount = 8;

}  // namespace ardvane

#endif  // ARDVANE_CORE_TIMER_ID_H_

#ifndef ARDVANE_CORE_TIMER_ID_H_
#define ARDVANE_CORE_TIMER_ID_H_

namespace ardvane {

// The meter's eight timers, and the two that put out the link's TX and RX lamps.
enum class TimerId {
  kCreditUpdate,
  kKeychange,
  kLoad,
  kLoadLight,
  kFlash,
  kLockout,
  kDelayLoop,
  kInactivity,
  kTxLamp,
  kRxLamp,
};

inline constexpr int kTimerCount = 10;

}  // namespace ardvane

#endif  // ARDVANE_CORE_TIMER_ID_H_

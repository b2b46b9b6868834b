#ifndef ARDVANE_CORE_TIMER_ID_H_
#define ARDVANE_CORE_TIMER_ID_H_

namespace ardvane {

// The meter's eight timers, the two that put out the link's TX and RX lamps, and the one that
// saves the settings files a moment after a commit.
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
  kSave,
};

inline constexpr int kTimerCount = 11;

}  // namespace ardvane

#endif  // ARDVANE_CORE_TIMER_ID_H_

#ifndef ARDVANE_SIM_CREDIT_DISPLAY_H_
#define ARDVANE_SIM_CREDIT_DISPLAY_H_

#include <string>

namespace ardvane {

class Controls;
struct MeterState;
class Timer;

// The meter's credit display: the credit with one decimal place, and the load switch pictures.
class CreditDisplay {
 public:
  CreditDisplay(Controls& ui, MeterState& state, Timer& credit_update_timer, Timer& load_timer,
                Timer& inactivity_timer);

  // Shows a decimal count of tenths on the display with one decimal place ("1234" shows
  // "123.4"; "5" shows "0.5" on a unit meter and ".5" on a currency meter). A value of 0
  // shows "0.0" with the load switch open; any other shows it closed unless the load is cut
  // off.
  void ShowCredit(const std::string& text, int currency_meter);
  // Shows the meter's credit.
  void ShowCredit();

  // The credit refresh every 3 s: shows the credit and the unit, and disconnects the load
  // when the credit is exactly 0.
  void CreditUpdateTimerTimer();

  // 5 s after the last keypad key: the credit refresh resumes.
  void InactivityTimerTimer();

 private:
  Controls& ui_;
  MeterState& state_;
  Timer& credit_update_timer_;
  Timer& load_timer_;
  Timer& inactivity_timer_;
};

}  // namespace ardvane

#endif  // ARDVANE_SIM_CREDIT_DISPLAY_H_

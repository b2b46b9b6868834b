#ifndef ARDVANE_SIM_CREDIT_DISPLAY_H_
#define ARDVANE_SIM_CREDIT_DISPLAY_H_

#include <string>

namespace ardvane {

class Meter;

// The meter's credit display: the credit with one decimal place, and the load switch pictures.
class CreditDisplay {
 public:
  explicit CreditDisplay(Meter& meter);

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
  Meter& meter_;
};

}  // namespace ardvane

#endif  // ARDVANE_SIM_CREDIT_DISPLAY_H_

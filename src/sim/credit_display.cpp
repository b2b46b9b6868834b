/*
 * Writes the credit, a count of tenths, with one decimal place and sets the load switch pictures
 * from it. The credit refresh timer redraws through here, and the inactivity timer hands the
 * display back to that refresh.
 */
#include "sim/credit_display.h"

#include <cstdint>
#include <optional>
#include <string>

#include "core/controls.h"
#include "core/text_numbers.h"
#include "core/timer.h"
#include "store/meter_state.h"

namespace ardvane {

CreditDisplay::CreditDisplay(Controls& ui, MeterState& state, Timer& credit_update_timer,
                             Timer& load_timer, Timer& inactivity_timer)
    : ui_(ui),
      state_(state),
      credit_update_timer_(credit_update_timer),
      load_timer_(load_timer),
      inactivity_timer_(inactivity_timer) {}

void CreditDisplay::ShowCredit(const std::string& shown, int currency_meter) {
  std::string text = shown;
  std::optional<std::int32_t> value = ParseDecimal(text);
  // A unit meter pads 0 to 9 to two digits, so "5" becomes "05" and shows "0.5"; a currency meter
  // keeps "5" and shows ".5".
  if (!currency_meter && value && *value >= 0 && *value <= 9) text.insert(0, "0");
  // A currency meter's "0" also becomes "00", so both kinds show "0.0" with the latch open.
  if (text == "0") text.insert(0, "0");
  if (text == "00") {
    ui_.LatchOnImage.SetVisible(false);
    ui_.LatchOffImage.SetVisible(true);
  } else if (!state_.LoadDisconnected) {
    ui_.LatchOnImage.SetVisible(true);
    ui_.LatchOffImage.SetVisible(false);
  }
  text.insert(text.empty() ? 0 : text.size() - 1, ".");
  ui_.CreditDisplay.SetText(text);
}

void CreditDisplay::ShowCredit() {
  ShowCredit(std::to_string(state_.Credit), state_.CurrencyMeter);
}

void CreditDisplay::CreditUpdateTimerTimer() {
  ShowCredit();
  ui_.UnitLabel.SetText(state_.UnitText);
  if (state_.Credit == 0) {
    ui_.ConnectLoad.SetChecked(false);
    load_timer_.SetEnabled(false);
  }
}

void CreditDisplay::InactivityTimerTimer() {
  credit_update_timer_.SetEnabled(true);
  inactivity_timer_.SetEnabled(false);
}

}  // namespace ardvane

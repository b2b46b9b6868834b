#include "sim/credit_display.h"

#include <cstdint>
#include <optional>
#include <string>

#include "core/text_numbers.h"
#include "meter/meter.h"

namespace ardvane {

CreditDisplay::CreditDisplay(Meter& meter) : meter_(meter) {}

void CreditDisplay::ShowCredit(const std::string& shown, int currency_meter) {
  const MeterState& state = meter_.State();
  Controls& ui = meter_.Ui();
  std::string text = shown;
  std::optional<std::int32_t> value = ParseDecimal(text);
  if (!currency_meter && value && *value >= 0 && *value <= 9) text.insert(0, "0");
  if (text == "0") text.insert(0, "0");
  if (text == "00") {
    ui.LatchOnImage.SetVisible(false);
    ui.LatchOffImage.SetVisible(true);
  } else if (!state.LoadDisconnected) {
    ui.LatchOnImage.SetVisible(true);
    ui.LatchOffImage.SetVisible(false);
  }
  text.insert(text.empty() ? 0 : text.size() - 1, ".");
  ui.CreditDisplay.SetText(text);
}

void CreditDisplay::ShowCredit() {
  ShowCredit(std::to_string(meter_.State().Credit), meter_.State().CurrencyMeter);
}

void CreditDisplay::CreditUpdateTimerTimer() {
  const MeterState& state = meter_.State();
  Controls& ui = meter_.Ui();
  ShowCredit();
  ui.UnitLabel.SetText(state.UnitText);
  if (state.Credit == 0) {
    ui.ConnectLoad.SetChecked(false);
    meter_.LoadTimer.SetEnabled(false);
  }
}

void CreditDisplay::InactivityTimerTimer() {
  meter_.CreditUpdateTimer.SetEnabled(true);
  meter_.InactivityTimer.SetEnabled(false);
}

}  // namespace ardvane

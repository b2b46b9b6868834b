#include "sim/token_lockout.h"

#include <string>

#include "core/meter.h"
#include "core/text_numbers.h"

namespace ardvane {

namespace {

// A lockout is extended only while less than this many seconds remain.
constexpr std::int32_t kLockoutExtensionLimit = 0x50;

}  // namespace

TokenLockout::TokenLockout(Meter& meter) : meter_(meter) {}

std::string TokenLockout::RegisterText(std::int32_t seconds) {
  return ToHex(static_cast<std::uint32_t>(seconds), 4);
}

bool TokenLockout::LockoutBeforeToken() {
  const std::int32_t remaining = RemainingSeconds();
  if (remaining == 0) return true;
  MeterState& state = meter_.State();
  meter_.LockoutTimer.SetEnabled(true);
  if (remaining < kLockoutExtensionLimit) {
    StoreRemainingSeconds(remaining + state.LockoutTimeIncrement);
  }
  state.Register("FFFE") = "0F";
  ShowRemainingSeconds(HexOrThrow(state.Register("2005")));
  SendAcknowledgement(kNak);
  return false;
}

void TokenLockout::LockoutAfterToken(int result) {
  MeterState& state = meter_.State();
  const bool lockout_enabled = meter_.Ui().LockoutEnabledBox.Checked();
  if (result == 1) {
    SendAcknowledgement(kAck);
    if (!lockout_enabled) return;
    state.RejectedTokenCount = 0;
    meter_.LockoutTimer.SetEnabled(false);
    StoreRemainingSeconds(0);
    ShowRemainingSeconds(0);
    return;
  }
  if (lockout_enabled && ++state.RejectedTokenCount >= 2) {
    StoreRemainingSeconds(state.LockoutTimeIncrement);
    meter_.LockoutTimer.SetEnabled(true);
    ShowRemainingSeconds(state.LockoutTimeIncrement);
    SendAcknowledgement(state.RejectedTokenCount > 2 ? kNak : kAck);
    return;
  }
  SendAcknowledgement(kAck);
}

void TokenLockout::LockoutTimerTimer() {
  std::int32_t remaining = RemainingSeconds();
  Controls& ui = meter_.Ui();
  if (remaining == 0) {
    ui.LockoutLabel.SetVisible(false);
    return;
  }
  --remaining;
  StoreRemainingSeconds(remaining);
  ui.LockoutTime.SetText(std::to_string(remaining));
  ui.LockoutLabel.SetVisible(true);
}

void TokenLockout::SendAcknowledgement(std::uint8_t byte) {
  if (meter_.Ui().CommPortEnabled.Checked()) meter_.Link().PutChar(static_cast<char>(byte));
}

std::int32_t TokenLockout::RemainingSeconds() const {
  return HexOrThrow(meter_.Registers().FileValue("2005"));
}

void TokenLockout::StoreRemainingSeconds(std::int32_t seconds) {
  meter_.Registers().Store("2005", RegisterText(seconds));
}

void TokenLockout::ShowRemainingSeconds(std::int32_t seconds) {
  Controls& ui = meter_.Ui();
  ui.LockoutTime.SetText(std::to_string(seconds));
  ui.LockoutTimeBox.SetText(std::to_string(seconds));
}

}  // namespace ardvane

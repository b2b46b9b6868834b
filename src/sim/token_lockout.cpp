/*
 * Enforces the token lockout around token processing. LockoutBeforeToken refuses a token while
 * lockout time remains, LockoutAfterToken counts rejections and starts or clears the lockout, and
 * the lockout timer counts the time down. The remaining seconds are kept as hex text in the
 * lockout time register, and acknowledgements go out only while the comm port is ticked.
 */
#include "sim/token_lockout.h"

#include <string>

#include "core/controls.h"
#include "core/link_output.h"
#include "core/text_numbers.h"
#include "core/timer.h"
#include "sim/token_result.h"
#include "store/meter_state.h"
#include "store/register_catalog.h"
#include "store/register_table.h"

namespace ardvane {

namespace {

// A lockout is extended only while less than this many seconds remain.
constexpr std::int32_t kLockoutExtensionLimit = 0x50;

}  // namespace

TokenLockout::TokenLockout(Controls& ui, MeterState& state, RegisterTable& registers,
                           LinkOutput& link, Timer& lockout_timer)
    : ui_(ui), state_(state), registers_(registers), link_(link), lockout_timer_(lockout_timer) {}

std::string TokenLockout::RegisterText(std::int32_t seconds) {
  return ToHex(static_cast<std::uint32_t>(seconds), 4);
}

bool TokenLockout::LockoutBeforeToken() {
  const std::int32_t remaining = RemainingSeconds();
  if (remaining == 0) return true;
  lockout_timer_.SetEnabled(true);
  // The lockout is extended only below 0x50 (80) seconds: with an increment of 30, 60 left becomes
  // 90, and the next locked-out token finds 90 and leaves it.
  if (remaining < kLockoutExtensionLimit) {
    StoreRemainingSeconds(remaining + state_.LockoutTimeIncrement);
  }
  SetTokenStatus(state_, TokenOutcome::kLockedOut);
  ShowRemainingSeconds(HexOrThrow(state_.Register(kTokenLockoutTimeRemaining)));
  SendAcknowledgement(kNak);
  return false;
}

void TokenLockout::LockoutAfterToken(TokenResult result) {
  const bool lockout_enabled = ui_.LockoutEnabledBox.Checked();
  if (result == TokenResult::kAccepted) {
    SendAcknowledgement(kAck);
    // With lockout off, an accepted token leaves the rejection count and the timer untouched.
    if (!lockout_enabled) return;
    state_.RejectedTokenCount = 0;
    lockout_timer_.SetEnabled(false);
    StoreRemainingSeconds(0);
    ShowRemainingSeconds(0);
    return;
  }
  // Rejections count only with lockout on. The second in a row restarts the lockout at one
  // increment and is ACKed; the third and later are NAKed.
  if (lockout_enabled && ++state_.RejectedTokenCount >= 2) {
    StoreRemainingSeconds(state_.LockoutTimeIncrement);
    lockout_timer_.SetEnabled(true);
    ShowRemainingSeconds(state_.LockoutTimeIncrement);
    SendAcknowledgement(state_.RejectedTokenCount > 2 ? kNak : kAck);
    return;
  }
  SendAcknowledgement(kAck);
}

void TokenLockout::LockoutTimerTimer() {
  std::int32_t remaining = RemainingSeconds();
  // At 0 the timer is left enabled, and each later tick only hides the label.
  if (remaining == 0) {
    ui_.LockoutLabel.SetVisible(false);
    return;
  }
  --remaining;
  StoreRemainingSeconds(remaining);
  ui_.LockoutTime.SetText(std::to_string(remaining));
  ui_.LockoutLabel.SetVisible(true);
}

void TokenLockout::SendAcknowledgement(char byte) {
  if (ui_.CommPortEnabled.Checked()) link_.PutChar(byte);
}

std::int32_t TokenLockout::RemainingSeconds() const {
  return HexOrThrow(registers_.FileValue(kTokenLockoutTimeRemaining));
}

void TokenLockout::StoreRemainingSeconds(std::int32_t seconds) {
  registers_.Store(kTokenLockoutTimeRemaining, RegisterText(seconds));
}

void TokenLockout::ShowRemainingSeconds(std::int32_t seconds) {
  ui_.LockoutTime.SetText(std::to_string(seconds));
  ui_.LockoutTimeBox.SetText(std::to_string(seconds));
}

}  // namespace ardvane

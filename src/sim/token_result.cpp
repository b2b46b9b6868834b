/*
 * Turns a TokenOutcome into its kTokenOutcomes row: the row's display text, when it has one, and
 * its two-character code in TokenStatus.
 */
#include "sim/token_result.h"

#include "core/controls.h"
#include "store/meter_state.h"
#include "store/register_catalog.h"

namespace ardvane {

void ShowTokenResult(Controls& ui, MeterState& state, TokenOutcome outcome) {
  // A row with null text, such as kAccepted or kLockedOut, leaves the credit display unchanged.
  if (const char* text = TokenOutcomeInfoOf(outcome).text) ui.CreditDisplay.SetText(text);
  SetTokenStatus(state, outcome);
}

void SetTokenStatus(MeterState& state, TokenOutcome outcome) {
  state.Register(kTokenStatus) = TokenOutcomeInfoOf(outcome).code;
}

TokenResult RefuseToken(Controls& ui, MeterState& state, TokenOutcome outcome) {
  ShowTokenResult(ui, state, outcome);
  return TokenResult::kRefused;
}

}  // namespace ardvane

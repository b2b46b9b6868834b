#ifndef ARDVANE_SIM_TOKEN_RESULT_H_
#define ARDVANE_SIM_TOKEN_RESULT_H_

#include "sim/token_outcome.h"

namespace ardvane {

class Controls;
struct MeterState;

// What the token pipeline returns for a token; the token driver answers by it.
enum class TokenResult {
  kHistoryUnreadable = -1,  // nothing of the token was applied
  kRefused = 0,
  kAccepted = 1,
};

// Reports a token's outcome: its result text, if it has one, on the meter's display and its
// two-character code in TokenStatus (register FFFE, working copy).
void ShowTokenResult(Controls& ui, MeterState& state, TokenOutcome outcome);

// Sets TokenStatus only: the display shows what the caller puts there, or nothing new.
void SetTokenStatus(MeterState& state, TokenOutcome outcome);

// Reports a refused token.
TokenResult RefuseToken(Controls& ui, MeterState& state, TokenOutcome outcome);

}  // namespace ardvane

#endif  // ARDVANE_SIM_TOKEN_RESULT_H_

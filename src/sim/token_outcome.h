#ifndef ARDVANE_SIM_TOKEN_OUTCOME_H_
#define ARDVANE_SIM_TOKEN_OUTCOME_H_

#include <array>
#include <cstddef>

namespace ardvane {

// What became of a token, as the display and TokenStatus report it.
enum class TokenOutcome {
  kAccepted,
  kKct1,
  kKct2,
  kKct3,
  kKct4,
  kCreditOverflow,
  kKeyChangeKeyTypeError,
  kTokenError,
  kFunctionError,
  kFuncError,
  kTokenOld,
  kTokenUsed,
  kKeyExpired,
  kKeyTypeError,
  kCrcError,
  kLockedOut,
  kHistoryUnreadable,
};

// The result text an outcome shows and the code it leaves in TokenStatus.
struct TokenOutcomeInfo {
  TokenOutcome outcome;
  // nullptr: the outcome shows no text of its own (an accepted token shows its value or
  // message, a token refused during lockout is not decoded).
  const char* text;
  const char* code;
};

// One row an outcome, in the order of TokenOutcome.
inline constexpr std::array<TokenOutcomeInfo, 17> kTokenOutcomes = {{
    {TokenOutcome::kAccepted, nullptr, "01"},
    {TokenOutcome::kKct1, "KCT1", "02"},
    {TokenOutcome::kKct2, "KCT2", "03"},
    {TokenOutcome::kKct3, "KCT3", "11"},
    {TokenOutcome::kKct4, "KCT4", "12"},
    {TokenOutcome::kCreditOverflow, "Credit Overflow", "04"},
    {TokenOutcome::kKeyChangeKeyTypeError, "KeyType Error", "05"},
    {TokenOutcome::kTokenError, "Token Error", "08"},
    {TokenOutcome::kFunctionError, "Function Error", "08"},
    {TokenOutcome::kFuncError, "Func Error", "08"},
    {TokenOutcome::kTokenOld, "Token Old", "09"},
    {TokenOutcome::kTokenUsed, "Token Used", "0A"},
    {TokenOutcome::kKeyExpired, "Key Expired", "0B"},
    {TokenOutcome::kKeyTypeError, "KeyType Error", "0C"},
    {TokenOutcome::kCrcError, "CRC Error", "0D"},
    {TokenOutcome::kLockedOut, nullptr, "0F"},
    {TokenOutcome::kHistoryUnreadable, "TID Error", "0F"},
}};

constexpr bool OutcomesInOrder() {
  for (std::size_t i = 0; i < kTokenOutcomes.size(); ++i) {
    if (kTokenOutcomes[i].outcome != static_cast<TokenOutcome>(i)) return false;
  }
  return true;
}
static_assert(OutcomesInOrder(), "kTokenOutcomes lists the outcomes in their order");

constexpr const TokenOutcomeInfo& TokenOutcomeInfoOf(TokenOutcome outcome) {
  return kTokenOutcomes[static_cast<std::size_t>(outcome)];
}

}  // namespace ardvane

#endif  // ARDVANE_SIM_TOKEN_OUTCOME_H_

#ifndef ARDVANE_TOKEN_KEY_CHANGE_TOKENS_H_
#define ARDVANE_TOKEN_KEY_CHANGE_TOKENS_H_

#include <optional>

#include "crypto/token_block.h"
#include "sim/token_result.h"
#include "token/key_change_completion.h"

namespace ardvane {

class Controls;
class KeyChangeCompletion;
struct MeterState;
class RegisterTable;
class Timer;

// The key change tokens (class 2, subclasses 3, 4, 8 and 9) and their time-out. The tokens of
// a set may arrive in any order; the set must be complete before KeychangeTimer, started by
// its first token, runs out.
class KeyChangeTokens {
 public:
  KeyChangeTokens(Controls& ui, MeterState& state, RegisterTable& registers, Timer& keychange_timer,
                  KeyChangeCompletion& completion);

  // A class 2 token of subclass 3, 4, 8 or 9. Refused after a key type refusal, else accepted.
  TokenResult Process(const crypto::DataBlock& block);

  // The key change time-out.
  void KeychangeTimerTimer();

 private:
  void StartTimer();
  // KCT1 to KCT4. KCT1 returns false when the meter refuses its key type.
  bool AcceptKct1(const crypto::DataBlock& block);
  void AcceptKct2(const crypto::DataBlock& block);
  void AcceptKct3(const crypto::DataBlock& block);
  void AcceptKct4(const crypto::DataBlock& block);
  bool KeyTypeAllowed(int key_type) const;
  // Reads the KCT3 held as a supply group code or as a key part, as KCT1 announced.
  void ReadKct3();
  // The form that the tokens received so far complete, if any.
  std::optional<KeyChangeForm> CompletedForm() const;

  Controls& ui_;
  MeterState& state_;
  RegisterTable& registers_;
  Timer& keychange_timer_;
  KeyChangeCompletion& completion_;
  // The last KCT3 as it came, read again when a later KCT1 changes its meaning.
  crypto::DataBlock kct3_block_{};
};

}  // namespace ardvane

#endif  // ARDVANE_TOKEN_KEY_CHANGE_TOKENS_H_

#ifndef ARDVANE_TOKEN_KEY_CHANGE_TOKENS_H_
#define ARDVANE_TOKEN_KEY_CHANGE_TOKENS_H_

#include "crypto/token_block.h"

namespace ardvane {

class Meter;

// The key change tokens (class 2, subclasses 3, 4, 8 and 9) and their time-out.
class KeyChangeTokens {
 public:
  explicit KeyChangeTokens(Meter& meter);

  // A class 2 token of subclass 3, 4, 8 or 9. Returns 0 after a key type refusal, else 1.
  int Process(const crypto::DataBlock& block);

  // The key change time-out.
  void KeychangeTimerTimer();

 private:
  Meter& meter_;
};

}  // namespace ardvane

#endif  // ARDVANE_TOKEN_KEY_CHANGE_TOKENS_H_

#ifndef ARDVANE_TOKEN_MANAGEMENT_TOKENS_H_
#define ARDVANE_TOKEN_MANAGEMENT_TOKENS_H_

#include "crypto/token_block.h"

namespace ardvane {

class Meter;

// The management functions of class 2 tokens and the flags and controls display of class 1.
class ManagementTokens {
 public:
  explicit ManagementTokens(Meter& meter);

  // Runs the management function of a class 2 token (not a key change) whose identifier passed
  // the check. Shows the result text and sets TokenStatus itself; returns true when the function
  // succeeded (the caller then stores the TID and returns 1), false when it refused.
  bool Apply(const crypto::DataBlock& block);

  // Class 1 subclass 2: the flags and controls display. Returns 1 or 0.
  int ShowFlagsAndControls(const crypto::DataBlock& block);

 private:
  Meter& meter_;
};

}  // namespace ardvane

#endif  // ARDVANE_TOKEN_MANAGEMENT_TOKENS_H_

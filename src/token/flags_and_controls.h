#ifndef ARDVANE_TOKEN_FLAGS_AND_CONTROLS_H_
#define ARDVANE_TOKEN_FLAGS_AND_CONTROLS_H_

#include <cstdint>

#include "crypto/token_block.h"
#include "sim/token_result.h"

namespace ardvane {

class Controls;
class MainSettings;
struct MeterState;

// The twelve management flags (section FLAGS) and the thirty-one management controls (section
// CONTROL) of the main settings file: set by class 2 subclass 10 tokens, shown by class 1
// subclass 2 tokens. The values are only stored and shown; nothing else depends on them.
class FlagsAndControls {
 public:
  FlagsAndControls(Controls& ui, MeterState& state, MainSettings& main);

  // Sets the flag or control that the 16-bit amount field names: index in bits 15-10
  // (63 for a flag), control value in bits 9-0, or flag number in bits 9-1 and its value in
  // bit 0. Shows what it sets; returns false when the index or flag has no key (or the overall
  // power limit is set on a single phase meter), leaving the refusal to the caller.
  bool Set(std::uint32_t amount);

  // Shows the flags or one control, named by bits 19-14 of the block's first three bytes.
  // Accepted, or refused after "Function Error" and TokenStatus "08".
  TokenResult Show(const crypto::DataBlock& block);

 private:
  bool SetControl(int index, int value);
  bool SetFlag(int flag, int value);
  void ShowFlags();

  Controls& ui_;
  MeterState& state_;
  MainSettings& main_;
};

}  // namespace ardvane

#endif  // ARDVANE_TOKEN_FLAGS_AND_CONTROLS_H_

#ifndef ARDVANE_TOKEN_MANAGEMENT_TOKENS_H_
#define ARDVANE_TOKEN_MANAGEMENT_TOKENS_H_

#include <cstdint>

#include "crypto/token_block.h"
#include "sim/token_result.h"
#include "store/register_id.h"
#include "token/flags_and_controls.h"

namespace ardvane {

class Controls;
class CreditDisplay;
class MainSettings;
struct MeterState;
class RegisterTable;

// The management functions of class 2 tokens and the flags and controls display of class 1.
class ManagementTokens {
 public:
  ManagementTokens(Controls& ui, MeterState& state, MainSettings& main, RegisterTable& registers,
                   CreditDisplay& display, FlagsAndControls& flags_and_controls);

  // Runs the management function of a class 2 token (not a key change) whose identifier passed
  // the check. Shows the result text and sets TokenStatus itself; returns true when the function
  // succeeded (the caller then stores the TID and accepts the token), false when it refused.
  bool Apply(const crypto::DataBlock& block);

  // Class 1 subclass 2: the flags and controls display. Accepted or refused.
  TokenResult ShowFlagsAndControls(const crypto::DataBlock& block);

 private:
  bool RunFunction(int subclass, std::uint32_t amount);
  // Stores a limit in watts as 4 hexadecimal digits in the setting and the register, and shows
  // it with one decimal place.
  bool SetWattLimit(const char* setting, RegisterId id, std::uint32_t amount);
  bool ClearCredit(std::uint32_t register_number);
  bool ClearTamper();
  bool SetWaterMeterFactor(std::uint32_t amount);
  // Shows "Func Error" and sets TokenStatus "08".
  bool Refuse();

  Controls& ui_;
  MeterState& state_;
  MainSettings& main_;
  RegisterTable& registers_;
  CreditDisplay& display_;
  FlagsAndControls& flags_and_controls_;
};

}  // namespace ardvane

#endif  // ARDVANE_TOKEN_MANAGEMENT_TOKENS_H_

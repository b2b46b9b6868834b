#ifndef ARDVANE_SIM_TOKEN_LOCKOUT_H_
#define ARDVANE_SIM_TOKEN_LOCKOUT_H_

#include <cstdint>
#include <string>

#include "sim/token_result.h"

namespace ardvane {

class Controls;
class LinkOutput;
struct MeterState;
class RegisterTable;
class Timer;

// The token lockout: after repeated rejected tokens the meter refuses tokens for a while,
// counted down in register 2005 (seconds, 4 hexadecimal digits). It also answers every token
// on the serial link with ACK or NAK.
class TokenLockout {
 public:
  TokenLockout(Controls& ui, MeterState& state, RegisterTable& registers, LinkOutput& link,
               Timer& lockout_timer);

  // A number of seconds as register 2005 holds it: four hexadecimal digits.
  static std::string RegisterText(std::int32_t seconds);

  // Before every token: true when the token may be processed. A lockout that is counting down
  // refuses it (TokenStatus "0F", NAK) and grows by the lockout increment while less than
  // 80 seconds remain.
  bool LockoutBeforeToken();

  // After a processed token with its result, accepted or refused: answers ACK or NAK and counts
  // refused tokens; the second refusal in a row starts a lockout.
  void LockoutAfterToken(TokenResult result);

  // The one-second count-down of register 2005.
  void LockoutTimerTimer();

  // Sends an acknowledgement byte on the serial port while "Enable Comm Port" is checked.
  void SendAcknowledgement(char byte);

 private:
  // Register 2005 as the register file holds it, in seconds.
  std::int32_t RemainingSeconds() const;
  // Stores the remaining seconds in register 2005 (file and working copy).
  void StoreRemainingSeconds(std::int32_t seconds);
  // Shows the remaining seconds on the meter panel and the settings page.
  void ShowRemainingSeconds(std::int32_t seconds);

  Controls& ui_;
  MeterState& state_;
  RegisterTable& registers_;
  LinkOutput& link_;
  Timer& lockout_timer_;
};

}  // namespace ardvane

#endif  // ARDVANE_SIM_TOKEN_LOCKOUT_H_

#ifndef ARDVANE_TOKEN_KEY_CHANGE_COMPLETION_H_
#define ARDVANE_TOKEN_KEY_CHANGE_COMPLETION_H_

#include "store/key_change_state.h"

namespace ardvane {

class Controls;
class MainSettings;
struct MeterState;
class RegisterTable;
class TidHistory;
class Timer;

// The three complete key change sets.
enum class KeyChangeForm {
  kA,  // EA 11: KCT1 to KCT4, a 128-bit key and a supply group code
  kB,  // EA 07: KCT1, KCT2 and KCT3 carrying a supply group code
  kC,  // EA 07: KCT1 and KCT2, no supply group code
};

// Puts a complete key change set into effect: the new key, key type, revision, expiry number,
// tariff index and supply group code go into the meter, its settings and its registers, the
// identifier history is reset on rollover, and the collected parts are cleared.
class KeyChangeCompletion {
 public:
  KeyChangeCompletion(Controls& ui, MeterState& state, MainSettings& main, RegisterTable& registers,
                      TidHistory& tids, Timer& keychange_timer);

  void Complete(KeyChangeForm form);

 private:
  void ResetTidHistory();

  Controls& ui_;
  MeterState& state_;
  MainSettings& main_;
  RegisterTable& registers_;
  TidHistory& tids_;
  Timer& keychange_timer_;
};

}  // namespace ardvane

#endif  // ARDVANE_TOKEN_KEY_CHANGE_COMPLETION_H_

#ifndef ARDVANE_APP_CTS_PRESET_H_
#define ARDVANE_APP_CTS_PRESET_H_

namespace ardvane {

class Controls;
class CreditDisplay;
class Host;
class MainSettings;
struct MeterState;
class RegisterTable;
class SettingsFieldRules;
class TidHistory;
class Timer;

// The meter configurations that a conformance test starts from, numbered 0 to 7 ("CTS00" to
// "CTS07(F03)"). A preset resets the meter's history (register file, token identifier
// history, key change set, lockout, credit) and its identity (decoder key, key type, decoder
// reference number, KEN); the meter type, phases, algorithm and other settings stay.
class CtsPreset {
 public:
  CtsPreset(Host& host, Controls& ui, MeterState& state, MainSettings& main,
            RegisterTable& registers, TidHistory& tids, CreditDisplay& display,
            SettingsFieldRules& field_rules, Timer& keychange_timer);

  // Puts the meter into configuration n. A number outside 0 to 7 does the reset common to all
  // of them only.
  void ApplyCtsPreset(int n);

 private:
  // The reset common to every preset; the decoder key becomes the preset key.
  void ResetHistoryAndIdentity();
  // The configuration's own key, key type, credit and record of the preset applied.
  void ApplyConfiguration(int n);
  // Stores a decoder key for the meter's algorithm and shows it in its field.
  void StoreKey(const char* sta_key, const char* misty1_key);

  Host& host_;
  Controls& ui_;
  MeterState& state_;
  MainSettings& main_;
  RegisterTable& registers_;
  TidHistory& tids_;
  CreditDisplay& display_;
  SettingsFieldRules& field_rules_;
  Timer& keychange_timer_;
};

}  // namespace ardvane

#endif  // ARDVANE_APP_CTS_PRESET_H_

#ifndef ARDVANE_APP_SETTINGS_RULES_H_
#define ARDVANE_APP_SETTINGS_RULES_H_

#include <string>

namespace ardvane {

class Controls;
class CtsPreset;
class Host;
class MainSettings;
struct MeterState;
class RegisterTable;

// The change rules of the settings page's selectors and switches. Each runs whenever its
// control changes, whether the user or the program changed it, stores the new value in the
// main settings file and updates the meter state.
class SettingsRules {
 public:
  SettingsRules(Host& host, Controls& ui, MeterState& state, MainSettings& main,
                RegisterTable& registers, CtsPreset& presets);

  // Attaches the rules to their controls.
  void Wire();

  // Selectors.
  void MeterTypeBoxClick();
  void PhasesBoxClick();
  void KeyTypeBoxClick();
  void EATypeBoxClick();
  void TokenCarrierBoxClick();
  void NoOfKCTBoxClick();
  void CTSDefaultsBoxClick();

  // Switches.
  void TamperBoxClick();
  void PhaseImbalanceBoxClick();
  void KENSupportedBoxClick();
  void DisconnectInTamperClick();
  void LockoutEnabledBoxClick();
  void HEXKENClick();
  // Takes effect at the next start-up, which opens the port only when it is stored on.
  void CommPortEnabledClick();

 private:
  // Stores a switch state as "1" or "0" and returns it as a flag.
  int StoreSwitch(const std::string& section, const std::string& key, bool checked);

  Host& host_;
  Controls& ui_;
  MeterState& state_;
  MainSettings& main_;
  RegisterTable& registers_;
  CtsPreset& presets_;
};

}  // namespace ardvane

#endif  // ARDVANE_APP_SETTINGS_RULES_H_

#ifndef ARDVANE_SIM_TAMPER_SWITCH_H_
#define ARDVANE_SIM_TAMPER_SWITCH_H_

namespace ardvane {

class Controls;
class MainSettings;
class RegisterTable;

// The "Tamper" switch of the meter panel: the tamper state, its picture and register 2014.
// Whether a tampered meter cuts its load off is the load simulation's decision.
class TamperSwitch {
 public:
  TamperSwitch(Controls& ui, MainSettings& main, RegisterTable& registers);

  // The switch changed (by the user, start-up or a management token): stores the tamper
  // state ("01" tampered, "00" not) in the settings and register files and reloads the
  // register working copy.
  void TamperCheckBoxClick();

 private:
  Controls& ui_;
  MainSettings& main_;
  RegisterTable& registers_;
};

}  // namespace ardvane

#endif  // ARDVANE_SIM_TAMPER_SWITCH_H_

#include "sim/tamper_switch.h"

#include "meter/meter.h"

namespace ardvane {

TamperSwitch::TamperSwitch(Meter& meter) : meter_(meter) {}

void TamperSwitch::TamperCheckBoxClick() {
  Controls& ui = meter_.Ui();
  bool tampered = ui.TamperCheckBox.Checked();
  const char* state = tampered ? "01" : "00";
  ui.TamperImage.SetVisible(tampered);
  meter_.WriteMain("OPERATIONAL", "TamperState", state);
  meter_.Registers().StoreValue("2014", state);
  meter_.Registers().LoadRegisterValues();
}

}  // namespace ardvane

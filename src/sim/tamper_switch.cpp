/*
 * Mirrors the tamper switch into its picture, the OPERATIONAL settings section and the tamper
 * status register, then reloads the register working copy so that it holds the new value.
 */
#include "sim/tamper_switch.h"

#include "core/controls.h"
#include "store/main_settings.h"
#include "store/register_catalog.h"
#include "store/register_table.h"

namespace ardvane {

TamperSwitch::TamperSwitch(Controls& ui, MainSettings& main, RegisterTable& registers)
    : ui_(ui), main_(main), registers_(registers) {}

void TamperSwitch::TamperCheckBoxClick() {
  bool tampered = ui_.TamperCheckBox.Checked();
  const char* state = tampered ? "01" : "00";
  ui_.TamperImage.SetVisible(tampered);
  main_.Write("OPERATIONAL", "TamperState", state);
  registers_.StoreValue(kTamperStatus, state);
  registers_.LoadRegisterValues();
}

}  // namespace ardvane

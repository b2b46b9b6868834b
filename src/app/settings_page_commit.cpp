#include "app/settings_page_commit.h"

#include <cstdint>
#include <string>

#include "meter/meter.h"
#include "sim/token_lockout.h"

namespace ardvane {

SettingsPageCommit::SettingsPageCommit(Meter& meter) : meter_(meter) {}

void SettingsPageCommit::CommitSettingsPage() {
  SettingsFieldRules& fields = meter_.FieldRules();
  fields.MaxCreditBoxExit();
  CommitLockoutTime();
  fields.KCTTimeoutBoxExit();
  if (fields.TIBoxExit() == FieldOutcome::kOutOfRange) return;
  // A key of the wrong length for the algorithm ends the commit; bad digits do not.
  if (fields.MeterKeyBoxExit() == FieldOutcome::kOutOfRange) return;
  fields.MeterCreditBoxExit();
  CommitLoads();
  if (meter_.State().DRNValid) {
    meter_.WriteMain("OPERATIONAL", "MeterNumber", meter_.Ui().DRNNumberBox.Text());
  }
  if (CommitKen() == FieldOutcome::kOutOfRange) return;
  if (fields.KRNBoxExit() == FieldOutcome::kOutOfRange) return;
  if (fields.LockoutTimeIncrementExit() == FieldOutcome::kOutOfRange) return;
  fields.FirmwareVersionExit();
}

void SettingsPageCommit::CommitLockoutTime() {
  std::int32_t seconds = 0;
  if (meter_.FieldRules().ReadLockoutTime(seconds) != FieldOutcome::kStored) return;
  meter_.WriteMain("OPERATIONAL", "LockoutTime", std::to_string(seconds));
  meter_.State().Register("2005") = TokenLockout::RegisterText(seconds);
}

void SettingsPageCommit::CommitLoads() {
  // One message covers the three loads: the first that does not read ends them.
  for (int phase = 1; phase <= 3; ++phase) {
    if (meter_.FieldRules().MeterLoadBoxExit(phase) != FieldOutcome::kStored) return;
  }
}

FieldOutcome SettingsPageCommit::CommitKen() {
  SettingsFieldRules& fields = meter_.FieldRules();
  // With "HEX" off the field holds a decimal KEN, which read as hexadecimal would be refused
  // or stored as another number; it is read as its field rule reads it.
  if (!meter_.Ui().HEXKEN.Checked()) return fields.KENBoxExit();
  return fields.StoreKen(true, "Invalid KEN value - Hex values from 1 to ff only please",
                         "KEN range is 1 to ff!");
}

}  // namespace ardvane

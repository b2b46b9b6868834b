#include "app/settings_page_commit.h"

#include <cstdint>
#include <string>

#include "app/settings_field_rules.h"
#include "core/controls.h"
#include "sim/token_lockout.h"
#include "store/main_settings.h"
#include "store/meter_state.h"
#include "store/register_catalog.h"

namespace ardvane {

SettingsPageCommit::SettingsPageCommit(Controls& ui, MeterState& state, MainSettings& main,
                                       SettingsFieldRules& field_rules)
    : ui_(ui), state_(state), main_(main), field_rules_(field_rules) {}

void SettingsPageCommit::CommitSettingsPage() {
  SettingsFieldRules& fields = field_rules_;
  fields.MaxCreditBoxExit();
  CommitLockoutTime();
  fields.KCTTimeoutBoxExit();
  if (fields.TIBoxExit() == FieldOutcome::kOutOfRange) return;
  // A key of the wrong length for the algorithm ends the commit; bad digits do not.
  if (fields.MeterKeyBoxExit() == FieldOutcome::kOutOfRange) return;
  fields.MeterCreditBoxExit();
  CommitLoads();
  if (state_.DRNValid) {
    main_.Write("OPERATIONAL", "MeterNumber", ui_.DRNNumberBox.Text());
  }
  if (CommitKen() == FieldOutcome::kOutOfRange) return;
  if (fields.KRNBoxExit() == FieldOutcome::kOutOfRange) return;
  if (fields.LockoutTimeIncrementExit() == FieldOutcome::kOutOfRange) return;
  fields.FirmwareVersionExit();
}

void SettingsPageCommit::CommitLockoutTime() {
  std::int32_t seconds = 0;
  if (field_rules_.ReadLockoutTime(seconds) != FieldOutcome::kStored) return;
  main_.Write("OPERATIONAL", "LockoutTime", std::to_string(seconds));
  state_.Register(kTokenLockoutTimeRemaining) = TokenLockout::RegisterText(seconds);
}

void SettingsPageCommit::CommitLoads() {
  // One message covers the three loads: the first that does not read ends them.
  for (int phase = 1; phase <= 3; ++phase) {
    if (field_rules_.MeterLoadBoxExit(phase) != FieldOutcome::kStored) return;
  }
}

FieldOutcome SettingsPageCommit::CommitKen() {
  SettingsFieldRules& fields = field_rules_;
  // With "HEX" off the field holds a decimal KEN, which read as hexadecimal would be refused
  // or stored as another number; it is read as its field rule reads it.
  if (!ui_.HEXKEN.Checked()) return fields.KENBoxExit();
  return fields.StoreKen(true, "Invalid KEN value - Hex values from 1 to ff only please",
                         "KEN range is 1 to ff!");
}

}  // namespace ardvane

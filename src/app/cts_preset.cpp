/*
 * Puts the meter into one of eight numbered starting configurations. ApplyCtsPreset always runs
 * the common reset first. The reset clears the register file, token identifier history, key change
 * state and lockout, writes the preset key and key type 0, and sets credit and meter number to
 * zeros. A table entry may then override the key, key type, credit and CTSDefault. Values travel
 * through the window's fields: the credit and key are read back from their fields into the meter
 * state only after both steps, so an override lands there too.
 */
#include "app/cts_preset.h"

#include <array>
#include <string>

#include "app/settings_field_rules.h"
#include "core/controls.h"
#include "core/host.h"
#include "core/text_numbers.h"
#include "core/timer.h"
#include "sim/credit_display.h"
#include "store/main_settings.h"
#include "store/main_settings_defaults.h"
#include "store/meter_state.h"
#include "store/register_catalog.h"
#include "store/register_table.h"
#include "token/tid_history.h"

namespace ardvane {

namespace {

constexpr char kPresetStaKey[] = "6E2F0A93C4B1D785";
constexpr char kPresetMisty1Key[] = "6E2F0A93C4B1D785F1E2D3C4B5A69788";
constexpr char kDefaultMisty1Key[] = "3C5A96E1F0B4D287A1B2C3D4E5F60718";
constexpr char kNoMeterNumber[] = "00000000000";
constexpr int kKeyTypeDitk = 0;
constexpr int kKeyTypeDutk = 2;

struct Configuration {
  bool preset_key;          // else the default key
  int key_type;             // key type selector position
  const char* credit;       // nullptr: the credit of the common reset, 0
  const char* cts_default;  // OPERATIONAL / CTSDefault; nullptr: not written
};

// Indexed by preset number. Entry 0 alone takes key type 2 and entry 1 alone sets a credit.
// Entries 0 and 5 to 7 replace the preset key with the default one, and entries 2 to 4 keep the
// reset's values unchanged.
constexpr std::array<Configuration, 8> kConfigurations = {{
    {false, kKeyTypeDutk, nullptr, "0"},
    {true, kKeyTypeDitk, "10000000", "1"},
    {true, kKeyTypeDitk, nullptr, nullptr},
    {true, kKeyTypeDitk, nullptr, nullptr},
    {true, kKeyTypeDitk, nullptr, nullptr},
    {false, kKeyTypeDitk, nullptr, "5"},
    {false, kKeyTypeDitk, nullptr, "6"},
    {false, kKeyTypeDitk, nullptr, "7"},
}};

}  // namespace

CtsPreset::CtsPreset(Host& host, Controls& ui, MeterState& state, MainSettings& main,
                     RegisterTable& registers, TidHistory& tids, CreditDisplay& display,
                     SettingsFieldRules& field_rules, Timer& keychange_timer)
    : host_(host),
      ui_(ui),
      state_(state),
      main_(main),
      registers_(registers),
      tids_(tids),
      display_(display),
      field_rules_(field_rules),
      keychange_timer_(keychange_timer) {}

void CtsPreset::ApplyCtsPreset(int n) {
  ResetHistoryAndIdentity();
  // For n of -1 or 8 the meter keeps exactly the reset's values.
  if (n >= 0 && n < static_cast<int>(kConfigurations.size())) ApplyConfiguration(n);
  state_.Credit = DecimalOrThrow(ui_.MeterCreditBox.Text());
  state_.UUT_Values.MeterKey = ui_.MeterKeyBox.Text();
  display_.ShowCredit();
}

void CtsPreset::ResetHistoryAndIdentity() {
  // A file that cannot be deleted is written over.
  registers_.RemoveFile();
  // A failed write is only reported; the reset goes on.
  if (!registers_.WriteRegisterDefaults(state_.RegisterFilePath)) {
    host_.ShowMessage("Could not write INI value!");
  }
  tids_.ResetTidHistory(TidHistory::kInitialEntry);

  keychange_timer_.SetEnabled(false);
  state_.ClearKeyChangeState();
  state_.RejectedTokenCount = 0;
  registers_.Store(kTokenLockoutTimeRemaining, "0000");
  ui_.LockoutTime.SetText("0000");
  field_rules_.FirmwareVersionExit();

  main_.Write("OPERATIONAL", "LockoutTime", "0000");
  main_.Write("SUPPORT", "LockoutEnabled", "0");
  main_.Write("OPERATIONAL", "MeterNumber", kNoMeterNumber);
  main_.Write("OPERATIONAL", "Credit", "0000");
  main_.Write("ALGOS", "KeyType", "00");
  main_.Write("ALGOS", "KEN", "FF");
  state_.UUT_Values.KeyType = "0";
  StoreKey(kPresetStaKey, kPresetMisty1Key);
  // StoreKey and this line both test UUT_Values.EA, which the reset leaves as it is.
  if (state_.UUT_Values.EA == "11") registers_.StoreValue(kNumberOfKctSupported, "04");
  ui_.KeyTypeBox.Select(kKeyTypeDitk);

  ui_.MeterCreditBox.SetText("0");
  ui_.DRNNumberBox.SetText(kNoMeterNumber);
  // The KEN field shows 255 in the form the "HEX" switch has it show.
  ui_.KENBox.SetText(ui_.HEXKEN.Checked() ? "FF" : "255");
  state_.UUT_Values.DRN = kNoMeterNumber;
  state_.UUT_Values.KEN = "FF";
  ui_.LockoutEnabledBox.SetChecked(false);
  state_.Register(kDecoderReferenceNumber11) = ui_.DRNNumberBox.Text();
}

void CtsPreset::ApplyConfiguration(int n) {
  const Configuration& configuration = kConfigurations[n];
  if (!configuration.preset_key) StoreKey(kDefaultMeterKey, kDefaultMisty1Key);
  if (configuration.key_type == kKeyTypeDutk) {
    main_.Write("ALGOS", "KeyType", "02");
    state_.UUT_Values.KeyType = "2";
    ui_.KeyTypeBox.Select(kKeyTypeDutk);
  }
  if (configuration.credit) {
    main_.Write("OPERATIONAL", "Credit", configuration.credit);
    ui_.MeterCreditBox.SetText(configuration.credit);
  }
  // The reset never writes CTSDefault, so presets 2 to 4 leave whatever value an earlier preset
  // recorded.
  if (configuration.cts_default) {
    main_.Write("OPERATIONAL", "CTSDefault", configuration.cts_default);
  }
}

void CtsPreset::StoreKey(const char* sta_key, const char* misty1_key) {
  // "11" picks the MISTY1 key, any other value the STA key.
  const char* key = state_.UUT_Values.EA == "11" ? misty1_key : sta_key;
  main_.Write("ALGOS", "MeterKey", key);
  ui_.MeterKeyBox.SetText(key);
}

}  // namespace ardvane

#include "app/cts_preset.h"

#include <array>
#include <filesystem>
#include <string>

#include "core/text_numbers.h"
#include "meter/meter.h"
#include "store/main_settings_defaults.h"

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

CtsPreset::CtsPreset(Meter& meter) : meter_(meter) {}

void CtsPreset::ApplyCtsPreset(int n) {
  ResetHistoryAndIdentity();
  if (n >= 0 && n < static_cast<int>(kConfigurations.size())) ApplyConfiguration(n);
  Controls& ui = meter_.Ui();
  MeterState& state = meter_.State();
  state.Credit = DecimalOrThrow(ui.MeterCreditBox.Text());
  state.UUT_Values.MeterKey = ui.MeterKeyBox.Text();
  meter_.Display().ShowCredit();
}

void CtsPreset::ResetHistoryAndIdentity() {
  Controls& ui = meter_.Ui();
  MeterState& state = meter_.State();
  // A file that cannot be deleted is written over.
  std::error_code error;
  std::filesystem::remove(SettingsStore::ForceIniExtension(state.RegisterFilePath), error);
  if (!meter_.Registers().WriteRegisterDefaults(state.RegisterFilePath)) {
    meter_.ShowMessage("Could not write INI value!");
  }
  meter_.Tids().ResetTidHistory(TidHistory::kInitialEntry);

  meter_.KeychangeTimer.SetEnabled(false);
  state.ClearKeyChangeState();
  state.RejectedTokenCount = 0;
  meter_.Registers().Store("2005", "0000");
  ui.LockoutTime.SetText("0000");
  meter_.FieldRules().FirmwareVersionExit();

  meter_.WriteMain("OPERATIONAL", "LockoutTime", "0000");
  meter_.WriteMain("SUPPORT", "LockoutEnabled", "0");
  meter_.WriteMain("OPERATIONAL", "MeterNumber", kNoMeterNumber);
  meter_.WriteMain("OPERATIONAL", "Credit", "0000");
  meter_.WriteMain("ALGOS", "KeyType", "00");
  meter_.WriteMain("ALGOS", "KEN", "FF");
  state.UUT_Values.KeyType = "0";
  StoreKey(kPresetStaKey, kPresetMisty1Key);
  if (state.UUT_Values.EA == "11") meter_.Registers().StoreValue("2028", "04");
  ui.KeyTypeBox.Select(kKeyTypeDitk);

  ui.MeterCreditBox.SetText("0");
  ui.DRNNumberBox.SetText(kNoMeterNumber);
  // The KEN field shows 255 in the form the "HEX" switch has it show.
  ui.KENBox.SetText(ui.HEXKEN.Checked() ? "FF" : "255");
  state.UUT_Values.DRN = kNoMeterNumber;
  state.UUT_Values.KEN = "FF";
  ui.LockoutEnabledBox.SetChecked(false);
  state.Register("2006") = ui.DRNNumberBox.Text();
}

void CtsPreset::ApplyConfiguration(int n) {
  const Configuration& configuration = kConfigurations[n];
  Controls& ui = meter_.Ui();
  if (!configuration.preset_key) StoreKey(kDefaultMeterKey, kDefaultMisty1Key);
  if (configuration.key_type == kKeyTypeDutk) {
    meter_.WriteMain("ALGOS", "KeyType", "02");
    meter_.State().UUT_Values.KeyType = "2";
    ui.KeyTypeBox.Select(kKeyTypeDutk);
  }
  if (configuration.credit) {
    meter_.WriteMain("OPERATIONAL", "Credit", configuration.credit);
    ui.MeterCreditBox.SetText(configuration.credit);
  }
  if (configuration.cts_default) {
    meter_.WriteMain("OPERATIONAL", "CTSDefault", configuration.cts_default);
  }
}

void CtsPreset::StoreKey(const char* sta_key, const char* misty1_key) {
  const char* key = meter_.State().UUT_Values.EA == "11" ? misty1_key : sta_key;
  meter_.WriteMain("ALGOS", "MeterKey", key);
  meter_.Ui().MeterKeyBox.SetText(key);
}

}  // namespace ardvane

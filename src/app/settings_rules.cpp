/*
 * Holds the change rules of the settings page's selectors and switches. Wire attaches each rule to
 * its control, and each rule reads the control's new index or state and writes it to the main
 * settings file, the meter state and, for some controls, the register table, also updating labels,
 * pictures and dependent controls. StoreSwitch carries the common case of a switch written as "1"
 * or "0".
 */
#include "app/settings_rules.h"

#include <array>

#include "app/cts_preset.h"
#include "core/controls.h"
#include "core/host.h"
#include "core/text_numbers.h"
#include "store/main_settings.h"
#include "store/meter_state.h"
#include "store/meter_types.h"
#include "store/register_catalog.h"
#include "store/register_table.h"

namespace ardvane {

SettingsRules::SettingsRules(Host& host, Controls& ui, MeterState& state, MainSettings& main,
                             RegisterTable& registers, CtsPreset& presets)
    : host_(host), ui_(ui), state_(state), main_(main), registers_(registers), presets_(presets) {}

// Each handler captures this, so this object must outlive the controls it is attached to.
void SettingsRules::Wire() {
  ui_.MeterTypeBox.SetChangeHandler([this] { MeterTypeBoxClick(); });
  ui_.PhasesBox.SetChangeHandler([this] { PhasesBoxClick(); });
  ui_.KeyTypeBox.SetChangeHandler([this] { KeyTypeBoxClick(); });
  ui_.EATypeBox.SetChangeHandler([this] { EATypeBoxClick(); });
  ui_.TokenCarrierBox.SetChangeHandler([this] { TokenCarrierBoxClick(); });
  ui_.NoOfKCTBox.SetChangeHandler([this] { NoOfKCTBoxClick(); });
  ui_.CTSDefaultsBox.SetChangeHandler([this] { CTSDefaultsBoxClick(); });
  ui_.TamperBox.SetChangeHandler([this] { TamperBoxClick(); });
  ui_.PhaseImbalanceBox.SetChangeHandler([this] { PhaseImbalanceBoxClick(); });
  ui_.KENSupportedBox.SetChangeHandler([this] { KENSupportedBoxClick(); });
  ui_.DisconnectInTamper.SetChangeHandler([this] { DisconnectInTamperClick(); });
  ui_.LockoutEnabledBox.SetChangeHandler([this] { LockoutEnabledBoxClick(); });
  ui_.HEXKEN.SetChangeHandler([this] { HEXKENClick(); });
  ui_.CommPortEnabled.SetChangeHandler([this] { CommPortEnabledClick(); });
}

// Every picture is hidden first so none from the previous type stays shown; with no selection
// nothing is written and all stay hidden. The selector's entries must follow kMeterTypes, whose
// index is used directly.
void SettingsRules::MeterTypeBoxClick() {
  PictureControl* pictures[] = {&ui_.ElectricityImage, &ui_.WaterImage, &ui_.GasImage,
                                &ui_.TimeImage};
  for (PictureControl* picture : pictures) picture->SetVisible(false);
  ui_.CurrencyImage.SetVisible(false);
  int position = ui_.MeterTypeBox.Index();
  if (position < 0) return;
  const MeterTypeInfo& type = kMeterTypes[position];
  main_.Write("METERTYPE", "MeterType", type.name);
  state_.UUT_Values.MeterType = type.name;
  ui_.MeterLabel.SetText(type.caption);
  ui_.UnitLabel.SetText(type.unit);
  // Types from kCurrencyTypes onward reuse the picture of the type kCurrencyTypes places earlier
  // and add the currency picture.
  pictures[position % kCurrencyTypes]->SetVisible(true);
  ui_.CurrencyImage.SetVisible(position >= kCurrencyTypes);
  state_.CurrencyMeter = position >= kCurrencyTypes ? 1 : 0;
  state_.UnitText = type.unit;
}

void SettingsRules::PhasesBoxClick() {
  switch (ui_.PhasesBox.Index()) {
    case 0:
      // A single-phase meter cannot support phase imbalance, so that support is turned off in the
      // file, the state and its switch.
      main_.Write("METERTYPE", "Phases", "1");
      state_.UUT_Values.Phases = "1";
      main_.Write("SUPPORT", "PhaseImbalance", "0");
      state_.PhaseImbalanceSupported = 0;
      ui_.PhaseImbalanceBox.SetChecked(false);
      break;
    case 1:
      main_.Write("METERTYPE", "Phases", "3");
      state_.UUT_Values.Phases = "3";
      break;
  }
}

void SettingsRules::KeyTypeBoxClick() {
  int key_type = ui_.KeyTypeBox.Index();
  if (key_type < 0) return;
  std::string digit = std::to_string(key_type);
  main_.Write("ALGOS", "KeyType", digit);
  state_.UUT_Values.KeyType = digit;
  // The register takes the KRN field's current text followed by the key type digit: KRN "1" with
  // key type 2 gives "12".
  registers_.Store(kKeyRevisionKeyType, ui_.KRNBox.Text() + digit);
}

void SettingsRules::EATypeBoxClick() {
  int position = ui_.EATypeBox.Index();
  if (position < 0) return;
  // The number of key change tokens follows the algorithm: 2 for EA 07, 4 for EA 11.
  const bool sta = position == 0;
  // Index 0 is EA 07; any other index is EA 11.
  const std::string ea = sta ? "07" : "11";
  main_.Write("ALGOS", "EA", ea);
  registers_.StoreValue(kEncryptionAlgorithm, ea);
  registers_.StoreValue(kNumberOfKctSupported, sta ? "02" : "04");
  // Under NoOfKCTBoxClick's index-plus-two rule, index 0 is 2 tokens and index 2 is 4.
  ui_.NoOfKCTBox.Select(sta ? 0 : 2);
  state_.UUT_Values.EA = ea;
}

void SettingsRules::TokenCarrierBoxClick() {
  int position = ui_.TokenCarrierBox.Index();
  if (position == 0 || position == 1) {
    std::string carrier = position == 0 ? "01" : "02";
    main_.Write("SUPPORT", "TCT", carrier);
    state_.UUT_Values.TokenCarrierType = carrier;
    ui_.TCTLabel.SetText("TCT=" + carrier);
  } else if (position == 2) {
    // The selector is put back to the stored carrier: TCT "02" reads as 2 and selects index 1.
    host_.ShowMessage("VTC=08 not yet implemented");
    ui_.TokenCarrierBox.Select(DecimalOrThrow(main_.Read("SUPPORT", "TCT")) - 1);
  }
}

void SettingsRules::NoOfKCTBoxClick() {
  int position = ui_.NoOfKCTBox.Index();
  if (position < 0) return;
  // Index 1 gives "3": the file stores "3", the register value "03", and the state's register copy
  // "3".
  std::string count = std::to_string(position + 2);
  main_.Write("SUPPORT", "NTOK", count);
  registers_.StoreValue(kNumberOfKctSupported, "0" + count);
  state_.Register(kNumberOfKctSupported) = count;
}

void SettingsRules::CTSDefaultsBoxClick() {
  int position = ui_.CTSDefaultsBox.Index();
  // With no selection no preset is applied.
  if (position >= 0) presets_.ApplyCtsPreset(position);
}

void SettingsRules::TamperBoxClick() {
  state_.TamperSupported = StoreSwitch("SUPPORT", "Tamper", ui_.TamperBox.Checked());
}

void SettingsRules::PhaseImbalanceBoxClick() {
  state_.PhaseImbalanceSupported =
      StoreSwitch("SUPPORT", "PhaseImbalance", ui_.PhaseImbalanceBox.Checked());
}

void SettingsRules::KENSupportedBoxClick() {
  state_.KENSupported = StoreSwitch("SUPPORT", "KENSupported", ui_.KENSupportedBox.Checked());
}

void SettingsRules::DisconnectInTamperClick() {
  StoreSwitch("SUPPORT", "DisconnectInTamper", ui_.DisconnectInTamper.Checked());
}

void SettingsRules::LockoutEnabledBoxClick() {
  state_.LockoutEnabled = StoreSwitch("SUPPORT", "LockoutEnabled", ui_.LockoutEnabledBox.Checked());
  if (state_.LockoutEnabled) return;
  // Switching lockout off ends a lockout that is counting down.
  main_.Write("OPERATIONAL", "LockoutTime", "0");
  registers_.StoreValue(kTokenLockoutTimeRemaining, "0");
  ui_.LockoutTime.SetText("0");
  ui_.LockoutLabel.SetVisible(false);
}

// The switch has already changed, so its new state gives the direction: on turns decimal "26" into
// two hex digits, and off turns hex "1A" into "26".
void SettingsRules::HEXKENClick() {
  if (ui_.HEXKEN.Checked()) {
    std::int32_t ken = DecimalOrThrow(ui_.KENBox.Text());
    ui_.KENBox.SetText(ToHex(static_cast<std::uint32_t>(ken), 2));
    ui_.KENLabel.SetText("KEN (HEX)");
  } else {
    std::int32_t ken = HexOrThrow(ui_.KENBox.Text());
    ui_.KENBox.SetText(std::to_string(ken));
    ui_.KENLabel.SetText("KEN (DECIMAL)");
  }
}

void SettingsRules::CommPortEnabledClick() {
  std::string value = ui_.CommPortEnabled.Checked() ? "1" : "0";
  // Start-up sets the switch from the file; the file then needs no write.
  if (main_.Read("OPERATIONAL", "CommPortEnabled") != value) {
    main_.Write("OPERATIONAL", "CommPortEnabled", value);
  }
}

// Returns the switch as 1 or 0 so callers can store it in their int state fields.
int SettingsRules::StoreSwitch(const std::string& section, const std::string& key, bool checked) {
  main_.Write(section, key, checked ? "1" : "0");
  return checked ? 1 : 0;
}

}  // namespace ardvane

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

void SettingsRules::Wire() {
  Controls& ui = ui_;
  ui.MeterTypeBox.SetChangeHandler([this] { MeterTypeBoxClick(); });
  ui.PhasesBox.SetChangeHandler([this] { PhasesBoxClick(); });
  ui.KeyTypeBox.SetChangeHandler([this] { KeyTypeBoxClick(); });
  ui.EATypeBox.SetChangeHandler([this] { EATypeBoxClick(); });
  ui.TokenCarrierBox.SetChangeHandler([this] { TokenCarrierBoxClick(); });
  ui.NoOfKCTBox.SetChangeHandler([this] { NoOfKCTBoxClick(); });
  ui.CTSDefaultsBox.SetChangeHandler([this] { CTSDefaultsBoxClick(); });
  ui.TamperBox.SetChangeHandler([this] { TamperBoxClick(); });
  ui.PhaseImbalanceBox.SetChangeHandler([this] { PhaseImbalanceBoxClick(); });
  ui.KENSupportedBox.SetChangeHandler([this] { KENSupportedBoxClick(); });
  ui.DisconnectInTamper.SetChangeHandler([this] { DisconnectInTamperClick(); });
  ui.LockoutEnabledBox.SetChangeHandler([this] { LockoutEnabledBoxClick(); });
  ui.HEXKEN.SetChangeHandler([this] { HEXKENClick(); });
  ui.CommPortEnabled.SetChangeHandler([this] { CommPortEnabledClick(); });
}

void SettingsRules::MeterTypeBoxClick() {
  Controls& ui = ui_;
  PictureControl* pictures[] = {&ui.ElectricityImage, &ui.WaterImage, &ui.GasImage, &ui.TimeImage};
  for (PictureControl* picture : pictures) picture->SetVisible(false);
  ui.CurrencyImage.SetVisible(false);
  int position = ui.MeterTypeBox.Index();
  if (position < 0) return;
  const MeterTypeInfo& type = kMeterTypes[position];
  MeterState& state = state_;
  main_.Write("METERTYPE", "MeterType", type.name);
  state.UUT_Values.MeterType = type.name;
  ui.MeterLabel.SetText(type.caption);
  ui.UnitLabel.SetText(type.unit);
  pictures[position % kCurrencyTypes]->SetVisible(true);
  ui.CurrencyImage.SetVisible(position >= kCurrencyTypes);
  state.CurrencyMeter = position >= kCurrencyTypes ? 1 : 0;
  state.UnitText = type.unit;
}

void SettingsRules::PhasesBoxClick() {
  Controls& ui = ui_;
  MeterState& state = state_;
  switch (ui.PhasesBox.Index()) {
    case 0:
      main_.Write("METERTYPE", "Phases", "1");
      state.UUT_Values.Phases = "1";
      main_.Write("SUPPORT", "PhaseImbalance", "0");
      state.PhaseImbalanceSupported = 0;
      ui.PhaseImbalanceBox.SetChecked(false);
      break;
    case 1:
      main_.Write("METERTYPE", "Phases", "3");
      state.UUT_Values.Phases = "3";
      break;
  }
}

void SettingsRules::KeyTypeBoxClick() {
  Controls& ui = ui_;
  int key_type = ui.KeyTypeBox.Index();
  if (key_type < 0) return;
  std::string digit = std::to_string(key_type);
  main_.Write("ALGOS", "KeyType", digit);
  state_.UUT_Values.KeyType = digit;
  registers_.Store(kKeyRevisionKeyType, ui.KRNBox.Text() + digit);
}

void SettingsRules::EATypeBoxClick() {
  Controls& ui = ui_;
  int position = ui.EATypeBox.Index();
  if (position < 0) return;
  // The number of key change tokens follows the algorithm: 2 for EA 07, 4 for EA 11.
  const bool sta = position == 0;
  const std::string ea = sta ? "07" : "11";
  main_.Write("ALGOS", "EA", ea);
  registers_.StoreValue(kEncryptionAlgorithm, ea);
  registers_.StoreValue(kNumberOfKctSupported, sta ? "02" : "04");
  ui.NoOfKCTBox.Select(sta ? 0 : 2);
  state_.UUT_Values.EA = ea;
}

void SettingsRules::TokenCarrierBoxClick() {
  Controls& ui = ui_;
  int position = ui.TokenCarrierBox.Index();
  if (position == 0 || position == 1) {
    std::string carrier = position == 0 ? "01" : "02";
    main_.Write("SUPPORT", "TCT", carrier);
    state_.UUT_Values.TokenCarrierType = carrier;
    ui.TCTLabel.SetText("TCT=" + carrier);
  } else if (position == 2) {
    host_.ShowMessage("VTC=08 not yet implemented");
    ui.TokenCarrierBox.Select(DecimalOrThrow(main_.Read("SUPPORT", "TCT")) - 1);
  }
}

void SettingsRules::NoOfKCTBoxClick() {
  int position = ui_.NoOfKCTBox.Index();
  if (position < 0) return;
  std::string count = std::to_string(position + 2);
  main_.Write("SUPPORT", "NTOK", count);
  registers_.StoreValue(kNumberOfKctSupported, "0" + count);
  state_.Register(kNumberOfKctSupported) = count;
}

void SettingsRules::CTSDefaultsBoxClick() {
  int position = ui_.CTSDefaultsBox.Index();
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
  Controls& ui = ui_;
  MeterState& state = state_;
  state.LockoutEnabled = StoreSwitch("SUPPORT", "LockoutEnabled", ui.LockoutEnabledBox.Checked());
  if (state.LockoutEnabled) return;
  // Switching lockout off ends a lockout that is counting down.
  main_.Write("OPERATIONAL", "LockoutTime", "0");
  registers_.StoreValue(kTokenLockoutTimeRemaining, "0");
  ui.LockoutTime.SetText("0");
  ui.LockoutLabel.SetVisible(false);
}

void SettingsRules::HEXKENClick() {
  Controls& ui = ui_;
  if (ui.HEXKEN.Checked()) {
    std::int32_t ken = DecimalOrThrow(ui.KENBox.Text());
    ui.KENBox.SetText(ToHex(static_cast<std::uint32_t>(ken), 2));
    ui.KENLabel.SetText("KEN (HEX)");
  } else {
    std::int32_t ken = HexOrThrow(ui.KENBox.Text());
    ui.KENBox.SetText(std::to_string(ken));
    ui.KENLabel.SetText("KEN (DECIMAL)");
  }
}

void SettingsRules::CommPortEnabledClick() {
  std::string value = ui_.CommPortEnabled.Checked() ? "1" : "0";
  // Start-up sets the switch from the file; the file then needs no write.
  if (main_.Read("OPERATIONAL", "CommPortEnabled") != value) {
    main_.Write("OPERATIONAL", "CommPortEnabled", value);
  }
}

int SettingsRules::StoreSwitch(const std::string& section, const std::string& key, bool checked) {
  main_.Write(section, key, checked ? "1" : "0");
  return checked ? 1 : 0;
}

}  // namespace ardvane

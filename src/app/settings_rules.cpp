#include "app/settings_rules.h"

#include <array>

#include "core/text_numbers.h"
#include "meter/meter.h"
#include "store/meter_types.h"

namespace ardvane {

SettingsRules::SettingsRules(Meter& meter) : meter_(meter) {}

void SettingsRules::Wire() {
  Controls& ui = meter_.Ui();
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
  Controls& ui = meter_.Ui();
  PictureControl* pictures[] = {&ui.ElectricityImage, &ui.WaterImage, &ui.GasImage, &ui.TimeImage};
  for (PictureControl* picture : pictures) picture->SetVisible(false);
  ui.CurrencyImage.SetVisible(false);
  int position = ui.MeterTypeBox.Index();
  if (position < 0) return;
  const MeterTypeInfo& type = kMeterTypes[position];
  MeterState& state = meter_.State();
  meter_.WriteMain("METERTYPE", "MeterType", type.name);
  state.UUT_Values.MeterType = type.name;
  ui.MeterLabel.SetText(type.caption);
  ui.UnitLabel.SetText(type.unit);
  pictures[position % kCurrencyTypes]->SetVisible(true);
  ui.CurrencyImage.SetVisible(position >= kCurrencyTypes);
  state.CurrencyMeter = position >= kCurrencyTypes ? 1 : 0;
  state.UnitText = type.unit;
}

void SettingsRules::PhasesBoxClick() {
  Controls& ui = meter_.Ui();
  MeterState& state = meter_.State();
  switch (ui.PhasesBox.Index()) {
    case 0:
      meter_.WriteMain("METERTYPE", "Phases", "1");
      state.UUT_Values.Phases = "1";
      meter_.WriteMain("SUPPORT", "PhaseImbalance", "0");
      state.PhaseImbalanceSupported = 0;
      ui.PhaseImbalanceBox.SetChecked(false);
      break;
    case 1:
      meter_.WriteMain("METERTYPE", "Phases", "3");
      state.UUT_Values.Phases = "3";
      break;
  }
}

void SettingsRules::KeyTypeBoxClick() {
  Controls& ui = meter_.Ui();
  int key_type = ui.KeyTypeBox.Index();
  if (key_type < 0) return;
  std::string digit = std::to_string(key_type);
  meter_.WriteMain("ALGOS", "KeyType", digit);
  meter_.State().UUT_Values.KeyType = digit;
  meter_.Registers().Store("200A", ui.KRNBox.Text() + digit);
}

void SettingsRules::EATypeBoxClick() {
  Controls& ui = meter_.Ui();
  int position = ui.EATypeBox.Index();
  if (position < 0) return;
  // The number of key change tokens follows the algorithm: 2 for EA 07, 4 for EA 11.
  const bool sta = position == 0;
  const std::string ea = sta ? "07" : "11";
  meter_.WriteMain("ALGOS", "EA", ea);
  meter_.Registers().StoreValue("2008", ea);
  meter_.Registers().StoreValue("2028", sta ? "02" : "04");
  ui.NoOfKCTBox.Select(sta ? 0 : 2);
  meter_.State().UUT_Values.EA = ea;
}

void SettingsRules::TokenCarrierBoxClick() {
  Controls& ui = meter_.Ui();
  int position = ui.TokenCarrierBox.Index();
  if (position == 0 || position == 1) {
    std::string carrier = position == 0 ? "01" : "02";
    meter_.WriteMain("SUPPORT", "TCT", carrier);
    meter_.State().UUT_Values.TokenCarrierType = carrier;
    ui.TCTLabel.SetText("TCT=" + carrier);
  } else if (position == 2) {
    meter_.ShowMessage("VTC=08 not yet implemented");
    ui.TokenCarrierBox.Select(DecimalOrThrow(meter_.ReadMain("SUPPORT", "TCT")) - 1);
  }
}

void SettingsRules::NoOfKCTBoxClick() {
  int position = meter_.Ui().NoOfKCTBox.Index();
  if (position < 0) return;
  std::string count = std::to_string(position + 2);
  meter_.WriteMain("SUPPORT", "NTOK", count);
  meter_.Registers().StoreValue("2028", "0" + count);
  meter_.State().Register("2028") = count;
}

void SettingsRules::CTSDefaultsBoxClick() {
  int position = meter_.Ui().CTSDefaultsBox.Index();
  if (position >= 0) meter_.Presets().ApplyCtsPreset(position);
}

void SettingsRules::TamperBoxClick() {
  meter_.State().TamperSupported =
      StoreSwitch("SUPPORT", "Tamper", meter_.Ui().TamperBox.Checked());
}

void SettingsRules::PhaseImbalanceBoxClick() {
  meter_.State().PhaseImbalanceSupported =
      StoreSwitch("SUPPORT", "PhaseImbalance", meter_.Ui().PhaseImbalanceBox.Checked());
}

void SettingsRules::KENSupportedBoxClick() {
  meter_.State().KENSupported =
      StoreSwitch("SUPPORT", "KENSupported", meter_.Ui().KENSupportedBox.Checked());
}

void SettingsRules::DisconnectInTamperClick() {
  StoreSwitch("SUPPORT", "DisconnectInTamper", meter_.Ui().DisconnectInTamper.Checked());
}

void SettingsRules::LockoutEnabledBoxClick() {
  Controls& ui = meter_.Ui();
  MeterState& state = meter_.State();
  state.LockoutEnabled = StoreSwitch("SUPPORT", "LockoutEnabled", ui.LockoutEnabledBox.Checked());
  if (state.LockoutEnabled) return;
  // Switching lockout off ends a lockout that is counting down.
  meter_.WriteMain("OPERATIONAL", "LockoutTime", "0");
  meter_.Registers().StoreValue("2005", "0");
  ui.LockoutTime.SetText("0");
  ui.LockoutLabel.SetVisible(false);
}

void SettingsRules::HEXKENClick() {
  Controls& ui = meter_.Ui();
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
  std::string value = meter_.Ui().CommPortEnabled.Checked() ? "1" : "0";
  // Start-up sets the switch from the file; the file then needs no write.
  if (meter_.ReadMain("OPERATIONAL", "CommPortEnabled") != value) {
    meter_.WriteMain("OPERATIONAL", "CommPortEnabled", value);
  }
}

int SettingsRules::StoreSwitch(const std::string& section, const std::string& key, bool checked) {
  meter_.WriteMain(section, key, checked ? "1" : "0");
  return checked ? 1 : 0;
}

}  // namespace ardvane

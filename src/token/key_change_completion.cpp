#include "token/key_change_completion.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

#include "core/text_numbers.h"
#include "meter/meter.h"

namespace ardvane {

namespace {

// The new key as hexadecimal text: the parts in key order, each byte as 2 digits.
std::string KeyText(KeyChangeForm form, const KeyChangeState& parts) {
  std::vector<const std::array<std::uint8_t, 4>*> order = {&parts.KeyPart1, &parts.KeyPart2};
  if (form == KeyChangeForm::kA)
    order = {&parts.KeyPart1, &parts.KeyPart3, &parts.KeyPart4, &parts.KeyPart2};
  std::string text;
  for (const auto* part : order) {
    for (std::uint8_t byte : *part) text += ToHex(byte, 2);
  }
  return text;
}

// The 24-bit supply group code of forms A and B, as decimal text.
std::string SupplyGroupCode(KeyChangeForm form, const KeyChangeState& parts) {
  const auto& s = parts.Kct3Values;
  const std::uint32_t code =
      form == KeyChangeForm::kA
          ? (static_cast<std::uint32_t>(parts.Kct4Nibble) << 20) |
                (static_cast<std::uint32_t>(parts.Kct4Byte) << 12) |
                (static_cast<std::uint32_t>(s[0]) << 8) | static_cast<std::uint32_t>(s[1])
          : (static_cast<std::uint32_t>(s[0]) << 16) | (static_cast<std::uint32_t>(s[1]) << 8) |
                static_cast<std::uint32_t>(s[2]);
  return std::to_string(code);
}

// A tariff index below 10 has a "0" in front.
std::string TariffIndexText(int tariff_index) {
  return (tariff_index < 10 ? "0" : "") + std::to_string(tariff_index);
}

}  // namespace

KeyChangeCompletion::KeyChangeCompletion(Meter& meter) : meter_(meter) {}

void KeyChangeCompletion::Complete(KeyChangeForm form) {
  MeterState& state = meter_.State();
  Controls& ui = meter_.Ui();
  // The parts are kept aside: the key type rule below runs other code against the state.
  const KeyChangeState parts = state.KeyChange;

  ui.CreditDisplay.SetText("Keychange Done");
  meter_.KeychangeTimer.SetEnabled(false);
  state.Register("FFFE") = "01";

  UutValues& values = state.UUT_Values;
  values.KEN = ToHex(static_cast<std::uint32_t>(parts.NewKenHigh * 16 + parts.NewKenLow), 2);
  values.KRN = std::to_string(parts.NewKrn);
  values.KeyType = std::to_string(parts.NewKeyType);
  values.TI = TariffIndexText(parts.NewTi);
  values.MeterKey = KeyText(form, parts);
  meter_.WriteMain("ALGOS", "KEN", values.KEN);
  meter_.WriteMain("ALGOS", "KRN", values.KRN);
  meter_.WriteMain("ALGOS", "TI", values.TI);
  meter_.WriteMain("ALGOS", "MeterKey", values.MeterKey);
  meter_.WriteMain("ALGOS", "KeyType", values.KeyType);

  ui.MeterKeyBox.SetText(values.MeterKey);
  ui.KENBox.SetText(values.KEN);
  ui.KRNBox.SetText(values.KRN);
  ui.TIBox.SetText(values.TI);
  // A new selection runs the key type rule, which stores the key type and register 200A.
  ui.KeyTypeBox.Select(parts.NewKeyType);

  RegisterTable& registers = meter_.Registers();
  if (form == KeyChangeForm::kC) {
    // A set without a supply group code clears its register.
    registers.StoreValue("2016", "000000");
  } else {
    values.SGC = SupplyGroupCode(form, parts);
    meter_.WriteMain("ALGOS", "SGC", values.SGC);
    registers.StoreValue("2016", values.SGC);
  }
  registers.StoreValue("2009", values.TI);
  registers.StoreValue("200B", values.KEN);
  registers.StoreValue("200A", values.KRN + values.KeyType);
  if (parts.RolloverFlag == 1) ResetTidHistory();

  state.ClearKeyChangeState();
  registers.LoadRegisterValues();
}

void KeyChangeCompletion::ResetTidHistory() {
  // With the identifiers started again from 0, every identifier except 0 is new.
  const std::string& path = meter_.State().TidFilePath;
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  meter_.Tids().FillTidHistory(path, "000000");
}

}  // namespace ardvane

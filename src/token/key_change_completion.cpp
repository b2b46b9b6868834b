#include "token/key_change_completion.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

#include "core/controls.h"
#include "core/text_numbers.h"
#include "core/timer.h"
#include "sim/token_result.h"
#include "store/main_settings.h"
#include "store/meter_state.h"
#include "store/register_catalog.h"
#include "store/register_table.h"
#include "token/tid_history.h"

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

KeyChangeCompletion::KeyChangeCompletion(Controls& ui, MeterState& state, MainSettings& main,
                                         RegisterTable& registers, TidHistory& tids,
                                         Timer& keychange_timer)
    : ui_(ui),
      state_(state),
      main_(main),
      registers_(registers),
      tids_(tids),
      keychange_timer_(keychange_timer) {}

void KeyChangeCompletion::Complete(KeyChangeForm form) {
  // The parts are kept aside: the key type rule below runs other code against the state_.
  const KeyChangeState parts = state_.KeyChange;

  ui_.CreditDisplay.SetText("Keychange Done");
  keychange_timer_.SetEnabled(false);
  SetTokenStatus(state_, TokenOutcome::kAccepted);

  UutValues& values = state_.UUT_Values;
  values.KEN = ToHex(static_cast<std::uint32_t>(parts.NewKenHigh * 16 + parts.NewKenLow), 2);
  values.KRN = std::to_string(parts.NewKrn);
  values.KeyType = std::to_string(parts.NewKeyType);
  values.TI = TariffIndexText(parts.NewTi);
  values.MeterKey = KeyText(form, parts);
  main_.Write("ALGOS", "KEN", values.KEN);
  main_.Write("ALGOS", "KRN", values.KRN);
  main_.Write("ALGOS", "TI", values.TI);
  main_.Write("ALGOS", "MeterKey", values.MeterKey);
  main_.Write("ALGOS", "KeyType", values.KeyType);

  ui_.MeterKeyBox.SetText(values.MeterKey);
  ui_.KENBox.SetText(values.KEN);
  ui_.KRNBox.SetText(values.KRN);
  ui_.TIBox.SetText(values.TI);
  // A new selection runs the key type rule, which stores the key type and register 200A.
  ui_.KeyTypeBox.Select(parts.NewKeyType);

  if (form == KeyChangeForm::kC) {
    // A set without a supply group code clears its register.
    registers_.StoreValue(kSupplyGroupCode, "000000");
  } else {
    values.SGC = SupplyGroupCode(form, parts);
    main_.Write("ALGOS", "SGC", values.SGC);
    registers_.StoreValue(kSupplyGroupCode, values.SGC);
  }
  registers_.StoreValue(kTariffIndex, values.TI);
  registers_.StoreValue(kKeyExpiryNumber, values.KEN);
  registers_.StoreValue(kKeyRevisionKeyType, values.KRN + values.KeyType);
  if (parts.RolloverFlag == 1) ResetTidHistory();

  state_.ClearKeyChangeState();
  registers_.LoadRegisterValues();
}

void KeyChangeCompletion::ResetTidHistory() {
  // With the identifiers started again from 0, every identifier except 0 is new.
  const std::string& path = state_.TidFilePath;
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  tids_.FillTidHistory(path, "000000");
}

}  // namespace ardvane

#include "token/management_tokens.h"

#include <array>
#include <string>

#include "core/controls.h"
#include "core/text_numbers.h"
#include "crypto/transfer_amount.h"
#include "sim/credit_display.h"
#include "sim/token_result.h"
#include "store/main_settings.h"
#include "store/meter_state.h"
#include "store/meter_types.h"
#include "store/register_catalog.h"
#include "store/register_table.h"
#include "token/flags_and_controls.h"

namespace ardvane {

namespace {

enum ManagementSubclass {
  kSetMaximumPowerLimit = 0,
  kClearCredit = 1,
  kClearTamper = 5,
  kSetPhaseUnbalanceLimit = 6,
  kSetWaterMeterFactor = 7,
  kSetFlagOrControl = 10,
};

// The register number of a clear-credit token that clears every credit register.
constexpr std::uint32_t kAllCreditRegisters = 0xFFFF;
constexpr char kCleared[] = "00000000";

// The message of clearing the credit of each meter type, by the register number of a
// clear-credit token, which is the meter type's selector position.
constexpr std::array<const char*, kMeterTypes.size()> kClearedMessages = {
    "Clear Elect Credit", "Clear Water Credit", "Clear Gas Credit", "Clear Time Credit",
    "Clear Elec Curr",    "Clear Water Curr",   "Clear Gas Curr",   "Clear Time Curr",
};

// The value a management amount field stands for.
std::int32_t DecodedValue(std::uint32_t amount) {
  return DecimalOrThrow(crypto::DecodeTransferAmount(amount, false));
}

}  // namespace

ManagementTokens::ManagementTokens(Controls& ui, MeterState& state, MainSettings& main,
                                   RegisterTable& registers, CreditDisplay& display,
                                   FlagsAndControls& flags_and_controls)
    : ui_(ui),
      state_(state),
      main_(main),
      registers_(registers),
      display_(display),
      flags_and_controls_(flags_and_controls) {}

bool ManagementTokens::Apply(const crypto::DataBlock& block) {
  const bool done = RunFunction(crypto::Subclass(block), crypto::RawAmount(block));
  // An EA 07 meter brings its register working copy up to date after every class 2 token.
  if (done || state_.UUT_Values.EA == "07") registers_.LoadRegisterValues();
  return done;
}

TokenResult ManagementTokens::ShowFlagsAndControls(const crypto::DataBlock& block) {
  return flags_and_controls_.Show(block);
}

bool ManagementTokens::RunFunction(int subclass, std::uint32_t amount) {
  switch (subclass) {
    case kSetMaximumPowerLimit:
      // The load simulation takes the new limit from the next start-up.
      return SetWattLimit("PowerLimit", kMaximumPowerLimit, amount);
    case kClearCredit:
      return ClearCredit(amount);
    case kClearTamper:
      return state_.TamperSupported == 1 ? ClearTamper() : Refuse();
    case kSetPhaseUnbalanceLimit:
      return state_.UUT_Values.Phases == "3" && state_.PhaseImbalanceSupported == 1
                 ? SetWattLimit("PhaseImbalance", kMaximumPhasePowerUnbalanceLimit, amount)
                 : Refuse();
    case kSetWaterMeterFactor:
      return state_.UUT_Values.MeterType == "Water" ? SetWaterMeterFactor(amount) : Refuse();
    case kSetFlagOrControl:
      return flags_and_controls_.Set(amount) || Refuse();
    default:
      // Subclass 2 (tariff rate) and 11 to 15 have no function on this meter.
      return Refuse();
  }
}

bool ManagementTokens::SetWattLimit(const char* setting, RegisterId id, std::uint32_t amount) {
  const std::int32_t watts = DecodedValue(amount);
  const std::string stored = ToHex(static_cast<std::uint32_t>(watts), 4);
  main_.Write("OPERATIONAL", setting, stored);
  registers_.StoreValue(id, stored);
  display_.ShowCredit(std::to_string(watts * 10), 0);
  ui_.UnitLabel.SetText("W");
  SetTokenStatus(state_, TokenOutcome::kAccepted);
  return true;
}

bool ManagementTokens::ClearCredit(std::uint32_t register_number) {
  // The register number is checked before anything is cleared, so that a refused token leaves
  // the credit alone.
  const bool all = register_number == kAllCreditRegisters;
  const int meter_type = MeterTypePosition(state_.UUT_Values.MeterType);
  if (!all && (meter_type < 0 || register_number != static_cast<std::uint32_t>(meter_type))) {
    ShowTokenResult(ui_, state_, TokenOutcome::kTokenError);
    return false;
  }
  registers_.StoreValue(kAvailableKwhCredit, kCleared);
  main_.Write("OPERATIONAL", "Credit", kCleared);
  ui_.MeterCreditBox.SetText("0");
  state_.Credit = 0;
  if (all) {
    ui_.CreditDisplay.SetText("Clear All Credit");
    for (const MeterTypeInfo& type : kMeterTypes) {
      registers_.StoreValue(type.credit_register, kCleared);
    }
  } else {
    registers_.StoreValue(kMeterTypes[register_number].credit_register, kCleared);
    ui_.CreditDisplay.SetText(kClearedMessages[register_number]);
  }
  SetTokenStatus(state_, TokenOutcome::kAccepted);
  return true;
}

bool ManagementTokens::ClearTamper() {
  SetTokenStatus(state_, TokenOutcome::kAccepted);
  ui_.CreditDisplay.SetText("Tamper Cleared");
  main_.Write("OPERATIONAL", "TamperState", "00");
  registers_.StoreValue(kTamperStatus, "00");
  ui_.TamperImage.SetVisible(false);
  // Turning the tamper switch off runs its rule as a click would.
  ui_.TamperCheckBox.SetChecked(false);
  return true;
}

bool ManagementTokens::SetWaterMeterFactor(std::uint32_t amount) {
  const std::int32_t factor = DecodedValue(amount);
  main_.Write("OPERATIONAL", "WaterMeterFactor", std::to_string(factor));
  registers_.StoreValue(kWaterMeterFactor, ToHex(static_cast<std::uint32_t>(factor), 4));
  ui_.UnitLabel.SetText("");
  SetTokenStatus(state_, TokenOutcome::kAccepted);
  display_.ShowCredit(std::to_string(factor), 0);
  return true;
}

bool ManagementTokens::Refuse() {
  ShowTokenResult(ui_, state_, TokenOutcome::kFuncError);
  return false;
}

}  // namespace ardvane

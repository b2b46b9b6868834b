/*
 * Handles tokens that set or show the meter's controls and flags in the main settings file. Set
 * splits an amount into a 6-bit index and a value, writes a flag when the index is 63 and a
 * control otherwise, and puts what it decoded on the credit display. Show reads a 6-bit index from
 * the data block and displays one supported control or the whole row of flags.
 */
#include "token/flags_and_controls.h"

#include <cstdio>
#include <string>
#include <vector>

#include "core/controls.h"
#include "sim/token_result.h"
#include "store/main_settings.h"
#include "store/main_settings_defaults.h"
#include "store/meter_state.h"
#include "store/register_catalog.h"

namespace ardvane {

namespace {

// The index that names the flags rather than a control.
constexpr int kFlagsIndex = 63;
constexpr int kLastControl = 30;
constexpr int kLastFlag = 11;
// Control 30 limits the power of all three phases together.
constexpr int kOverallPowerLimitControl = 30;
constexpr int kSinglePhase = 0;

// Builds a support key from a printf format: "CONTROL%02d" with 7 gives "CONTROL07", "FLAGS%03d"
// with 11 gives "FLAGS011"; longer results are cut to 15 characters.
std::string SupportKey(const char* format, int number) {
  char key[16];
  std::snprintf(key, sizeof key, format, number);
  return key;
}

}  // namespace

FlagsAndControls::FlagsAndControls(Controls& ui, MeterState& state, MainSettings& main)
    : ui_(ui), state_(state), main_(main) {}

bool FlagsAndControls::Set(std::uint32_t amount) {
  // Bits 10-15 pick the target: 0x0C05 gives index 3 and value 5 from the low 10 bits; 0xFC09
  // gives index 63, flag (0xFC09 >> 1) & 0x1FF = 4 and value 1.
  const int index = static_cast<int>((amount >> 10) & 0x3F);
  if (index == kFlagsIndex) {
    ui_.CreditDisplay.SetText("RES: 63 IDX: " + std::to_string((amount >> 1) & 0x1F) +
                              " FLG: " + std::to_string(amount & 1));
    return SetFlag(static_cast<int>((amount >> 1) & 0x1FF), static_cast<int>(amount & 1));
  }
  const int value = static_cast<int>(amount & 0x3FF);
  ui_.CreditDisplay.SetText("IDX: " + std::to_string(index) + " Val: " + std::to_string(value));
  return SetControl(index, value);
}

TokenResult FlagsAndControls::Show(const crypto::DataBlock& block) {
  const std::uint32_t w =
      (std::uint32_t{block[0]} << 16) | (std::uint32_t{block[1]} << 8) | std::uint32_t{block[2]};
  // The index is bits 14-19 of the 24-bit word built from bytes 0-2.
  const int index = static_cast<int>((w >> 14) & 0x3F);
  if (index == kFlagsIndex) {
    ShowFlags();
    return TokenResult::kAccepted;
  }
  // Only a support key reading exactly "1" shows the control; any other stored text refuses the
  // token with a function error.
  if (index <= kLastControl && main_.Read("SUPPORT", SupportKey("CONTROL%02d", index)) == "1") {
    ui_.CreditDisplay.SetText("Control " + std::to_string(index) + ": " +
                              main_.Read("CONTROL", ControlKeys()[index]));
    return TokenResult::kAccepted;
  }
  return RefuseToken(ui_, state_, TokenOutcome::kFunctionError);
}

bool FlagsAndControls::SetControl(int index, int value) {
  if (index > kLastControl) return false;
  // On a single-phase meter the three-phase limit is refused, nothing is written and the token
  // status stays as it was.
  if (index == kOverallPowerLimitControl && ui_.PhasesBox.Index() == kSinglePhase) {
    return false;
  }
  main_.Write("CONTROL", ControlKeys()[index], std::to_string(value));
  SetTokenStatus(state_, TokenOutcome::kAccepted);
  return true;
}

bool FlagsAndControls::SetFlag(int flag, int value) {
  if (flag > kLastFlag) return false;
  main_.Write("FLAGS", FlagKeys()[flag], std::to_string(value));
  SetTokenStatus(state_, TokenOutcome::kAccepted);
  return true;
}

void FlagsAndControls::ShowFlags() {
  // Each flag's support key and value, from the last flag down, in one read of the file.
  std::vector<SettingKey> keys;
  for (int n = kLastFlag; n >= 0; --n) {
    keys.push_back({"SUPPORT", SupportKey("FLAGS%03d", n)});
    keys.push_back({"FLAGS", FlagKeys()[n]});
  }
  const std::vector<std::string> stored = main_.ReadAll(keys);
  std::string flags;
  // The values alternate support and flag, so each pair gives one character, from flag 11 down to
  // flag 0.
  for (std::size_t i = 0; i < stored.size(); i += 2) {
    // A flag without a support key counts as supported; a missing value shows as "N".
    if (stored[i] == "0") {
      flags += '-';
    } else {
      const std::string& value = stored[i + 1];
      flags += value.empty() ? ' ' : value.front();
    }
  }
  ui_.CreditDisplay.SetText("Flags: " + flags);
}

}  // namespace ardvane

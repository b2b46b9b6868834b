#include "token/key_change_tokens.h"

#include <array>
#include <cstdint>
#include <string>

#include "core/controls.h"
#include "core/text_numbers.h"
#include "core/timer.h"
#include "crypto/key_change_set.h"
#include "sim/token_result.h"
#include "store/meter_state.h"
#include "store/register_table.h"
#include "token/key_change_completion.h"

namespace ardvane {

namespace {

// Key types of a decoder key.
constexpr int kDitk = 0;
constexpr int kDctk = 3;

// KCT1 D1: bits 7-4 key revision, bit 3 rollover, bit 2 supply group code in KCT3, bits 1-0
// key type.
constexpr std::uint8_t kRolloverBit = 0x08;
constexpr std::uint8_t kSgcInKct3Bit = 0x04;

// The key part in D2-D5.
std::array<std::uint8_t, 4> KeyPart(const crypto::DataBlock& block) {
  return {block[2], block[3], block[4], block[5]};
}

}  // namespace

KeyChangeTokens::KeyChangeTokens(Controls& ui, MeterState& state, RegisterTable& registers,
                                 Timer& keychange_timer, KeyChangeCompletion& completion)
    : ui_(ui),
      state_(state),
      registers_(registers),
      keychange_timer_(keychange_timer),
      completion_(completion) {}

TokenResult KeyChangeTokens::Process(const crypto::DataBlock& block) {
  StartTimer();
  switch (crypto::Subclass(block)) {
    case crypto::kKct1Subclass:
      if (!AcceptKct1(block)) return TokenResult::kRefused;
      break;
    case crypto::kKct2Subclass:
      AcceptKct2(block);
      break;
    case crypto::kKct3Subclass:
      AcceptKct3(block);
      break;
    case crypto::kKct4Subclass:
      AcceptKct4(block);
      break;
    default:
      break;
  }
  if (const std::optional<KeyChangeForm> form = CompletedForm()) {
    completion_.Complete(*form);
  } else if (state_.UUT_Values.EA == "07") {
    // An EA 07 meter brings its register working copy up to date after every class 2 token.
    registers_.LoadRegisterValues();
  }
  return TokenResult::kAccepted;
}

void KeyChangeTokens::KeychangeTimerTimer() {
  keychange_timer_.SetEnabled(false);
  state_.ClearKeyChangeState();
  ui_.StatusBar1.SetPanel(StatusBarControl::kActivityPanel, "KCT Timeout!");
}

void KeyChangeTokens::StartTimer() {
  // The time-out counts from the first token of the set; later tokens leave the timer alone.
  Timer& timer = keychange_timer_;
  if (timer.Enabled()) return;
  timer.SetInterval(DecimalOrThrow(ui_.KCTTimeoutBox.Text()) * 1000);
  timer.SetEnabled(true);
}

bool KeyChangeTokens::AcceptKct1(const crypto::DataBlock& block) {
  const std::uint8_t control = block[1];
  const int key_type = control & 0x03;
  if (!KeyTypeAllowed(key_type)) {
    // The parts collected so far stay; the next key change token starts the timer again.
    ShowTokenResult(ui_, state_, TokenOutcome::kKeyChangeKeyTypeError);
    keychange_timer_.SetEnabled(false);
    return false;
  }
  ShowTokenResult(ui_, state_, TokenOutcome::kKct1);
  KeyChangeState& parts = state_.KeyChange;
  parts.Kct1Received = 1;
  parts.NewKenHigh = crypto::Rnd(block);
  parts.NewKrn = control >> 4;
  parts.NewKeyType = key_type;
  parts.KeyPart1 = KeyPart(block);
  // A repeated KCT1 replaces the flags of the one before, as it replaces its other parts.
  parts.RolloverFlag = (control & kRolloverBit) != 0 ? 1 : 0;
  const int sgc_in_kct3 = (control & kSgcInKct3Bit) != 0 ? 1 : 0;
  if (sgc_in_kct3 != parts.SgcInKct3Flag) {
    parts.SgcInKct3Flag = sgc_in_kct3;
    // A KCT3 that came first is read again in the meaning this KCT1 gives it.
    if (parts.Kct3Received == 1) ReadKct3();
  }
  return true;
}

void KeyChangeTokens::AcceptKct2(const crypto::DataBlock& block) {
  ShowTokenResult(ui_, state_, TokenOutcome::kKct2);
  KeyChangeState& parts = state_.KeyChange;
  parts.Kct2Received = 1;
  // The tariff index takes effect with the completed set.
  parts.NewTi = block[1];
  parts.NewKenLow = crypto::Rnd(block);
  parts.KeyPart2 = KeyPart(block);
}

void KeyChangeTokens::AcceptKct3(const crypto::DataBlock& block) {
  ShowTokenResult(ui_, state_, TokenOutcome::kKct3);
  state_.KeyChange.Kct3Received = 1;
  kct3_block_ = block;
  ReadKct3();
}

void KeyChangeTokens::AcceptKct4(const crypto::DataBlock& block) {
  KeyChangeState& parts = state_.KeyChange;
  parts.Kct4Received = 1;
  ShowTokenResult(ui_, state_, TokenOutcome::kKct4);
  parts.Kct4Nibble = crypto::Rnd(block);
  parts.Kct4Byte = block[1];
  parts.KeyPart4 = KeyPart(block);
}

bool KeyChangeTokens::KeyTypeAllowed(int key_type) const {
  const UutValues& values = state_.UUT_Values;
  if (key_type == kDitk) return values.KeyType == "0";
  if (key_type == kDctk) return values.TokenCarrierType != "02" && values.KeyType != "2";
  return true;
}

void KeyChangeTokens::ReadKct3() {
  KeyChangeState& parts = state_.KeyChange;
  const crypto::DataBlock& b = kct3_block_;
  if (parts.SgcInKct3Flag == 0) {
    // Nibble A3, byte B3 and key part 3.
    parts.Kct3Values[0] = crypto::Rnd(b);
    parts.Kct3Values[1] = b[1];
    parts.KeyPart3 = KeyPart(b);
  } else {
    // The 24 bits after the subclass: the supply group code, most significant byte first.
    parts.Kct3Values[0] = (crypto::Rnd(b) << 4) | (b[1] >> 4);
    parts.Kct3Values[1] = ((b[1] & 0x0F) << 4) | (b[2] >> 4);
    parts.Kct3Values[2] = ((b[2] & 0x0F) << 4) | (b[3] >> 4);
  }
}

std::optional<KeyChangeForm> KeyChangeTokens::CompletedForm() const {
  const KeyChangeState& parts = state_.KeyChange;
  const std::string& ea = state_.UUT_Values.EA;
  const bool first_two = parts.Kct1Received == 1 && parts.Kct2Received == 1;
  if (ea == "11" && first_two && parts.Kct3Received == 1 && parts.Kct4Received == 1) {
    return KeyChangeForm::kA;
  }
  if (ea == "07" && first_two && parts.SgcInKct3Flag == 1 && parts.Kct3Received == 1) {
    return KeyChangeForm::kB;
  }
  if (ea == "07" && first_two && parts.SgcInKct3Flag == 0) return KeyChangeForm::kC;
  return std::nullopt;
}

}  // namespace ardvane

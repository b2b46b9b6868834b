#include "token/credit_transfer.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>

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
#include "token/tid_history.h"

namespace ardvane {

namespace {

// A currency amount is sent in ten-thousandths of the currency unit's tenths.
constexpr double kCurrencyScale = 10000.0;

// Bit 19 of a currency amount, bit 3 of RND: the amount is negative.
constexpr int kCurrencySignBit = 0x8;

}  // namespace

CreditTransfer::CreditTransfer(Controls& ui, MeterState& state, MainSettings& main,
                               RegisterTable& registers, TidHistory& tids, CreditDisplay& display)
    : ui_(ui), state_(state), main_(main), registers_(registers), tids_(tids), display_(display) {}

TokenResult CreditTransfer::Apply(const crypto::DataBlock& block) {
  const int subclass = crypto::Subclass(block);
  const bool currency = crypto::IsCurrencyTransfer(crypto::kTransferClass, subclass);
  const std::optional<Amount> amount = currency ? CurrencyAmount(block) : UnitAmount(block);
  const std::optional<std::int32_t> credit = amount ? CreditAfter(amount->value) : std::nullopt;
  if (!credit) {
    ShowTokenResult(ui_, state_, TokenOutcome::kCreditOverflow);
    return TokenResult::kAccepted;
  }
  // The identifier is stored before the credit, so that a settings file that cannot be
  // written never makes the token usable again.
  if (tids_.CheckTokenId(crypto::TokenId(block), true) == TidJudgement::kUnreadable) {
    return TokenResult::kHistoryUnreadable;
  }
  display_.ShowCredit(amount->text, currency);
  SetTokenStatus(state_, TokenOutcome::kAccepted);
  state_.Credit = *credit;
  StoreCredit(subclass);
  return TokenResult::kAccepted;
}

CreditTransfer::Amount CreditTransfer::UnitAmount(const crypto::DataBlock& block) {
  std::string text = crypto::DecodeTransferAmount(crypto::RawAmount(block), false);
  return {DecimalOrThrow(text), std::move(text)};
}

std::optional<CreditTransfer::Amount> CreditTransfer::CurrencyAmount(
    const crypto::DataBlock& block) {
  const int rnd = crypto::Rnd(block);
  const std::uint32_t encoded = (static_cast<std::uint32_t>(rnd) << 16) | crypto::RawAmount(block);
  // The meter reads the decoded amount in single precision.
  const float decoded = std::strtof(crypto::DecodeTransferAmount(encoded, true).c_str(), nullptr);
  const double magnitude = std::round(static_cast<double>(decoded) / kCurrencyScale);
  if (magnitude > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  const auto whole = static_cast<std::int64_t>(magnitude);
  const bool negative = (rnd & kCurrencySignBit) != 0;
  return Amount{negative ? -whole : whole, (negative ? "-" : "") + std::to_string(whole)};
}

std::optional<std::int32_t> CreditTransfer::CreditAfter(std::int64_t amount) const {
  const std::int64_t credit = state_.Credit + amount;
  if (credit > state_.MaxCredit || credit < std::numeric_limits<std::int32_t>::min()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(credit);
}

void CreditTransfer::StoreCredit(int subclass) {
  const std::string decimal = std::to_string(state_.Credit);
  const std::string hex = ToHex(static_cast<std::uint32_t>(state_.Credit), 8);
  ui_.MeterCreditBox.SetText(decimal);
  main_.Write("OPERATIONAL", "Credit", decimal);
  // Register 2010 gets the credit of every meter type in the file; the working copy and the
  // file of the meter type's own register follow (for an electricity meter that is 2010 again).
  registers_.StoreValue(kAvailableKwhCredit, hex);
  // The subclass of a credit token is the position of its meter type.
  const RegisterId id = kMeterTypes.at(subclass).credit_register;
  state_.Register(id) = decimal;
  registers_.StoreValue(id, hex);
}

}  // namespace ardvane

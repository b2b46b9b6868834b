/*
 * Tests how the meter applies credit transfer tokens fed through the token pipeline. It checks
 * where accepted credit is stored: state, credit box, main settings and register file. It checks
 * that other meter types keep their own register while only the file entry of kAvailableKwhCredit
 * follows them. It also covers overflow against the maximum credit and the rounding and sign of
 * currency amounts.
 */
#include "token/credit_transfer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/text_numbers.h"
#include "crypto/token_block.h"
#include "support/token_fixture.h"

namespace ardvane {
namespace {

using crypto::kTransferClass;
using testing::MakeCreditToken;
using testing::MakeToken;

// The loops below increment this identifier, so each of their tokens is new to the history.
constexpr std::uint32_t kTid = 0x5A45B0;
// Bit 19 of a currency amount field: the amount is negative.
constexpr std::uint32_t kNegative = 0x80000;

class CreditTransferTest : public testing::TokenFixture {
 protected:
  // Sets the working credit and its ceiling directly in the meter state, so an overflow case can
  // start from a chosen credit.
  void SetCredit(std::int32_t credit, std::int32_t max_credit) {
    state().Credit = credit;
    state().MaxCredit = max_credit;
  }
};

TEST_F(CreditTransferTest, ElectricityCreditIsStoredEverywhere) {
  // Amount field 0x0064 is 100 units, shown in tenths as "10.0" and kept in the register file as
  // eight hex digits.
  EXPECT_EQ(Process(MakeToken(kTransferClass, 0, kTid, 0x0064)), TokenResult::kAccepted);
  EXPECT_EQ(Shown(), "10.0");
  EXPECT_EQ(TokenStatus(), "01");
  EXPECT_EQ(state().Credit, 100);
  EXPECT_EQ(ui().MeterCreditBox.Text(), "100");
  EXPECT_EQ(MainValue("OPERATIONAL", "Credit"), "100");
  EXPECT_EQ(RegisterFileValue(kAvailableKwhCredit), "00000064");
  EXPECT_EQ(state().Register(kAvailableKwhCredit), "100");
  // The accepted identifier becomes entry "0" of the TID history file.
  EXPECT_EQ(meter().Settings().ReadSetting(state().TidFilePath, "TID", "0"), "5A45B0");

  // Bits 15-14 of 0x4001 hold exponent 1 and the rest mantissa 1, which decode to 16394 rather
  // than 0x4001.
  EXPECT_EQ(Process(MakeToken(kTransferClass, 0, kTid + 1, 0x4001)), TokenResult::kAccepted);
  EXPECT_EQ(state().Credit, 100 + 16394);
}

TEST_F(CreditTransferTest, OtherMeterTypesKeepTheirOwnRegisterAnd2010InTheFile) {
  struct Case {
    int meter_type;
    RegisterId id;
  };
  const std::vector<Case> cases = {{1, kAvailableWaterCredit},   {2, kAvailableGasCredit},
                                   {3, kAvailableTimeCredit},    {4, kAvailableElectricityCurrency},
                                   {5, kAvailableWaterCurrency}, {6, kAvailableGasCurrency},
                                   {7, kAvailableTimeCurrency}};
  std::uint32_t tid = kTid;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.meter_type);
    ui().MeterTypeBox.Select(c.meter_type);
    SetCredit(0, 1000000);
    // The working value of kAvailableKwhCredit is kept so the test can show that it stays as it
    // was in state, even though its file entry is rewritten.
    const std::string working_2010 = state().Register(kAvailableKwhCredit);
    ASSERT_EQ(Process(MakeToken(kTransferClass, c.meter_type, ++tid, 15000)),
              TokenResult::kAccepted);
    // A currency token's amount is in ten-thousandths.
    const std::int32_t credit = c.meter_type >= 4 ? 2 : 15000;
    // 15000 ten-thousandths is 1.5 tenths, which rounds to 2.
    EXPECT_EQ(state().Credit, credit);
    EXPECT_EQ(state().Register(c.id), std::to_string(credit));
    // ToHex(2, 8) is "00000002"; the value goes both to the type's own register and to the
    // kAvailableKwhCredit entry of the file.
    EXPECT_EQ(RegisterFileValue(c.id), ToHex(credit, 8));
    EXPECT_EQ(RegisterFileValue(kAvailableKwhCredit), ToHex(credit, 8));
    EXPECT_EQ(state().Register(kAvailableKwhCredit), working_2010);
  }
}

TEST_F(CreditTransferTest, MaximumCreditIsTheLastAcceptedValue) {
  const std::string token = MakeCreditToken(0, kTid, 100);
  // 901 + 100 = 1001 exceeds the ceiling of 1000 by one.
  SetCredit(901, 1000);
  const std::string stored = MainValue("OPERATIONAL", "Credit");
  EXPECT_EQ(Process(token), TokenResult::kAccepted);
  EXPECT_EQ(Shown(), "Credit Overflow");
  EXPECT_EQ(TokenStatus(), "04");
  // The result is still kAccepted, but credit stays at 901 and status 04 marks the overflow.
  EXPECT_EQ(state().Credit, 901);
  EXPECT_EQ(MainValue("OPERATIONAL", "Credit"), stored);
  // The overflowed token is still recorded as the last credit token identifier.
  EXPECT_EQ(state().Register(kLastCreditTokenId), "5A45B0");

  // The identifier was left free: with room for it the same token is accepted.
  SetCredit(900, 1000);
  // 900 + 100 lands exactly on 1000, so the ceiling itself is allowed.
  EXPECT_EQ(Process(token), TokenResult::kAccepted);
  EXPECT_EQ(TokenStatus(), "01");
  EXPECT_EQ(state().Credit, 1000);
}

TEST_F(CreditTransferTest, CurrencyAmountsRoundToTenthsWithTheirSign) {
  struct Case {
    std::uint32_t field;
    std::int32_t change;
    const char* shown;
  };
  // Fields are in ten-thousandths and credit in tenths: 5000 rounds up to 1 while 4999 drops to 0,
  // bit 19 gives the negative sign, and a negative amount that rounds to zero still shows "-.0".
  const std::vector<Case> cases = {
      {15000, 2, ".2"},
      {14999, 1, ".1"},
      {5000, 1, ".1"},
      {4999, 0, "0.0"},
      {kNegative | 10000, -1, "-.1"},
      {kNegative | 4999, 0, "-.0"},
  };
  // Position 4 is the electricity currency meter, which takes subclass 4.
  ui().MeterTypeBox.Select(4);
  std::uint32_t tid = kTid;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    // Only the change is checked, because credit adds up across the cases.
    const std::int32_t before = state().Credit;
    EXPECT_EQ(Process(MakeToken(kTransferClass, 4, ++tid, c.field)), TokenResult::kAccepted);
    EXPECT_EQ(TokenStatus(), "01");
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(state().Credit - before, c.change);
  }
}

TEST_F(CreditTransferTest, NegativeCurrencyCreditIsStoredAsTwosComplement) {
  // Position 5 is the water currency meter, which takes subclass 5.
  ui().MeterTypeBox.Select(5);
  // Exponent 1, mantissa 3000: 46384 ten-thousandths, 4.6384 tenths.
  EXPECT_EQ(Process(MakeToken(kTransferClass, 5, kTid, kNegative | (1u << 14) | 3000)),
            TokenResult::kAccepted);
  EXPECT_EQ(Shown(), "-.5");
  EXPECT_EQ(state().Credit, -5);
  EXPECT_EQ(MainValue("OPERATIONAL", "Credit"), "-5");
  EXPECT_EQ(state().Register(kAvailableWaterCurrency), "-5");
  // -5 as 32-bit two's complement is FFFFFFFB; state and main settings keep the signed decimal.
  EXPECT_EQ(RegisterFileValue(kAvailableWaterCurrency), "FFFFFFFB");
  EXPECT_EQ(RegisterFileValue(kAvailableKwhCredit), "FFFFFFFB");
}

TEST_F(CreditTransferTest, CurrencyAmountBeyondTheCreditRangeIsAnOverflow) {
  ui().MeterTypeBox.Select(4);
  constexpr std::uint32_t kExponent20 = 20u << 14;
  // With the largest int32 as the ceiling, only an amount outside the 32-bit range can overflow.
  SetCredit(0, std::numeric_limits<std::int32_t>::max());
  // An exponent of 20 takes the amount beyond that range whatever bit 19 says; both cases can
  // reuse kTid because an overflow leaves the identifier free.
  for (std::uint32_t field : {kExponent20 | 1, kNegative | kExponent20 | 1}) {
    SCOPED_TRACE(field);
    EXPECT_EQ(Process(MakeToken(kTransferClass, 4, kTid, field)), TokenResult::kAccepted);
    EXPECT_EQ(Shown(), "Credit Overflow");
    EXPECT_EQ(state().Credit, 0);
  }
}

}  // namespace
}  // namespace ardvane

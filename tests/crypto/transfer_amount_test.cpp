/*
 * Checks the conversion between a transfer amount field and its decimal text. The low 14 bits are
 * a mantissa and the bits above them an exponent. The value is mantissa times 10^exponent plus an
 * offset of 16384 times the repunit of that exponent, so each exponent's range starts where the
 * one below ends. Encoding must exactly invert decoding and refuse amounts that no field produces.
 */
#include "crypto/transfer_amount.h"

#include <gtest/gtest.h>

#include <string>

namespace ardvane::crypto {
namespace {

// One decoding expectation: the raw field, whether it is read as currency, and the exact text.
struct AmountCase {
  std::uint32_t field;
  bool currency;
  std::string amount;
};

TEST(TransferAmountTest, DecodesExponentAndMantissa) {
  // Worked examples: 0x4001 has exponent 1 and mantissa 1, so 1 * 10 + 16384 = 16394. 0xFFFF has
  // exponent 3, so 16383000 + 16384 * 111 = 18201624. The 0x84000 case, with bit 19 set, decodes
  // to the same text as 0x4000.
  const AmountCase cases[] = {
      {0x0064, false, "100"},
      {0x3FFF, false, "16383"},
      {0x4000, false, "16384"},
      {0x4001, false, "16394"},
      {0x8000, false, "180224"},
      {0xC000, false, "1818624"},
      {0xFFFF, false, "18201624"},
      {0x0C00A, true, "1828624"},
      {0x10000, true, "18202624"},
      {0x84000, true, "16384"},
      {0x3A98, true, "15000"},
      // Exponent 10, the largest exact one: 16383 * 10^10 + offset(10).
      {0x2BFFF, true, "182034444442624"},
  };
  for (const AmountCase& c : cases) {
    EXPECT_EQ(DecodeTransferAmount(c.field, c.currency), c.amount) << std::hex << c.field;
  }
}

// The text for exponent 31 is in scientific notation, so only its exponent suffix and a relative
// closeness are checked.
TEST(TransferAmountTest, LargeCurrencyAmountsKeepFifteenSignificantDigits) {
  // Exponent 31, mantissa 16383: about 16383e31 + 16384 * 1.111e30.
  const std::string text = DecodeTransferAmount(0x7FFFF, true);
  EXPECT_TRUE(text.ends_with("e+35")) << text;
  EXPECT_NEAR(std::stod(text) / 1.8203444444444444e35, 1.0, 1e-7) << text;
}

// Every unit field, and every currency field with an exponent up to 10, must encode back from its
// decoded text to the same field. So in that range no two fields decode to the same text.
TEST(TransferAmountTest, EncodingInvertsDecodingWhereverTheTextIsExact) {
  for (std::uint32_t field = 0; field <= 0xFFFF; ++field) {
    const std::string text = DecodeTransferAmount(field, false);
    ASSERT_EQ(EncodeTransferAmount(std::stoull(text), false), field) << text;
  }
  // Currency fields with bit 19 clear and exponents 0 to 10.
  for (std::uint32_t field = 0; field < (11u << 14); ++field) {
    const std::string text = DecodeTransferAmount(field, true);
    ASSERT_EQ(EncodeTransferAmount(std::stoull(text), true), field) << text;
  }
  // Exponent 11 scales by 10^11 rounded to single precision: only m = 0 is exact.
  EXPECT_EQ(EncodeTransferAmount(182044444442624, true), 11u << 14);
  EXPECT_EQ(EncodeTransferAmount(182144444442624, true), std::nullopt);
}

TEST(TransferAmountTest, RefusesAmountsWithoutAnExactField) {
  // 16385 and 16393 fall between the steps of exponent 1 (16384, 16394). 180225 is one past
  // offset(2). 18201625 and 18201634 exceed the largest unit amount, 18201624.
  const std::uint64_t unit_refused[] = {16385, 16393, 180225, 18201625, 18201634};
  for (const std::uint64_t amount : unit_refused) {
    EXPECT_EQ(EncodeTransferAmount(amount, false), std::nullopt) << amount;
  }
  // As currency, 18201634 is still unreachable: exponent 3 would need mantissa 16383.01, and
  // exponent 4 starts at 18202624.
  EXPECT_EQ(EncodeTransferAmount(18201634, true), std::nullopt);
  EXPECT_EQ(EncodeTransferAmount(18202624, true), 0x10000u);
}

// BitsToText writes only the width lowest bits, highest first. For 0x1A it keeps 1010 and drops
// the 1 above, and width 0 gives an empty text.
TEST(TransferAmountTest, WritesLowBitsMostSignificantFirst) {
  EXPECT_EQ(BitsToText(5, 4), "0101");
  EXPECT_EQ(BitsToText(0xF, 4), "1111");
  EXPECT_EQ(BitsToText(0x1A, 4), "1010");
  EXPECT_EQ(BitsToText(1, 0), "");
}

}  // namespace
}  // namespace ardvane::crypto

/*
 * Checks the integer text helpers. ParseDecimal and ParseHex return an empty optional for any text
 * that is not wholly a number in 32-bit range. The OrThrow forms raise ConversionError with the
 * text quoted.
 */
#include "core/text_numbers.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/conversion_error.h"

namespace ardvane {
namespace {

TEST(TextNumbersTest, DecimalAndHexTextsConvertOnlyWhenWholeAndInRange) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> decimal;
    std::optional<std::int32_t> hex;
  };
  // ParseHex takes an optional 0x or $ prefix and either letter case, but no sign. Eight digits
  // wrap into the signed range, so FFFFFFFF is -1, while nine digits overflow. Neither parser
  // skips spaces. The minimum is written as -2147483647 - 1 because 2147483648 does not fit in int
  // before negation.
  const std::vector<Case> cases = {
      {"0", 0, 0},
      {"0042", 42, 0x42},
      {"-12", -12, std::nullopt},
      {"+7", 7, std::nullopt},
      {"2147483647", 2147483647, std::nullopt},
      {"2147483648", std::nullopt, std::nullopt},
      {"-2147483648", -2147483647 - 1, std::nullopt},
      {"FFFFFFFF", std::nullopt, -1},
      {"100000000", 100000000, std::nullopt},
      {"0x1f", std::nullopt, 0x1F},
      {"$Ab", std::nullopt, 0xAB},
      {"", std::nullopt, std::nullopt},
      {" 1", std::nullopt, std::nullopt},
      {"1 ", std::nullopt, std::nullopt},
      {"NULL", std::nullopt, std::nullopt},
      {"0x", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseDecimal(c.text), c.decimal);
    EXPECT_EQ(ParseHex(c.text), c.hex);
  }
}

TEST(TextNumbersTest, TextsThatDoNotConvertThrowTheConversionError) {
  EXPECT_EQ(DecimalOrThrow("-5"), -5);
  EXPECT_EQ(HexOrThrow("1A"), 0x1A);
  for (const char* text : {"", "NULL", "12x"}) {
    try {
      DecimalOrThrow(text);
      ADD_FAILURE() << text;
    } catch (const ConversionError& error) {
      EXPECT_EQ(error.what(), "'" + std::string(text) + "' is not a valid integer value");
    }
  }
  EXPECT_THROW(HexOrThrow("G"), ConversionError);
}

TEST(TextNumbersTest, LuhnCheckDigitMakesTheSumAMultipleOfTen) {
  // The check digit is worked out as if appended, so the rightmost given digit is doubled. For
  // 0000000001 that gives 2, which needs 8. For 0000000009 it gives 18, whose digits sum to 9,
  // which needs 1.
  const std::vector<std::pair<const char*, int>> cases = {
      {"7992739871", 3}, {"0000000000", 0},   {"0000000001", 8},
      {"0000000009", 1}, {"123456789012", 8},
  };
  for (const auto& [digits, check] : cases) {
    SCOPED_TRACE(digits);
    EXPECT_EQ(LuhnCheckDigit(digits), check);
  }
}

TEST(TextNumbersTest, HexIsUpperCaseAndZeroFilledAndCaseIsFoldedForAsciiOnly) {
  // ToHex pads to the width but never truncates: ABCDEF12 keeps all eight digits at width 4.
  // ToUpper changes ASCII letters only and leaves the byte 0xE9 as it is.
  EXPECT_EQ(ToHex(0x4E2, 8), "000004E2");
  EXPECT_EQ(ToHex(0xABCDEF12, 4), "ABCDEF12");
  EXPECT_EQ(ToUpper("ardv2.ini \xe9"), "ARDV2.INI \xe9");
  EXPECT_TRUE(EqualsIgnoreCase("CommPortEnabled", "COMMPORTENABLED"));
  // Texts of different lengths never match.
  EXPECT_FALSE(EqualsIgnoreCase("Credit", "Credits"));
}

}  // namespace
}  // namespace ardvane

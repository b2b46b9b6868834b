/*
 * Tests the token text codec. It parses 20 digits, bare or in groups of four, into a 9-byte
 * number, splits that number into a class from 0 to 3 and an 8-byte cipher block, and runs the
 * reverse join and digit writing. Hex text is also converted both ways, with TokenHexToDigits
 * going straight from a hex number to grouped digits.
 */
#include "crypto/token_codec.h"

#include <gtest/gtest.h>

#include <string>

#include "random_bytes.h"

namespace ardvane::crypto {
namespace {

struct SplitCase {
  std::string text;
  std::string number_hex;
  int token_class;
  std::string cipher_hex;
};

TEST(TokenCodecTest, SplitsTokenTextsIntoClassAndCipherBlock) {
  // These cases fix where the class sits: it is read from bits 28 and 27 of the low 64 bits, and
  // bits 65 and 64 take their places. For 99999999999999999999, byte 0x63 has both bits clear
  // (class 0) and takes bits 65,64 = 0,1, becoming 0x6B, while bit 66 is dropped. 2^27 alone gives
  // class 1 and 2^28 gives class 2.
  const SplitCase cases[] = {
      {"12345678901234567890", "00AB54A98CEB1F0AD2", 1, "AB54A98CE31F0AD2"},
      {"1234 5678 9012 3456 7890", "00AB54A98CEB1F0AD2", 1, "AB54A98CE31F0AD2"},
      {"73786976294838206463", "03FFFFFFFFFFFFFFFF", 3, "FFFFFFFFFFFFFFFF"},
      {"99999999999999999999", "056BC75E2D630FFFFF", 0, "6BC75E2D6B0FFFFF"},
      {"00000000000134217728", "000000000008000000", 1, "0000000000000000"},
      {"00000000000268435456", "000000000010000000", 2, "0000000000000000"},
      // Longer texts without spaces: the first 20 digits count.
      {"123456789012345678901234", "00AB54A98CEB1F0AD2", 1, "AB54A98CE31F0AD2"},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.text);
    const auto number = TokenDigitsToNumber(c.text);
    ASSERT_TRUE(number.has_value());
    EXPECT_EQ(BytesToHexText(*number), c.number_hex);
    const ClassifiedBlock split = SplitTokenClass(*number);
    EXPECT_EQ(split.token_class, c.token_class);
    EXPECT_EQ(BytesToHexText(split.cipher_block), c.cipher_hex);
  }
}

TEST(TokenCodecTest, RefusesTextsThatAreNotTwentyDigits) {
  // Each text breaks one rule: too few digits, a non-digit, a doubled space, spaces inside a
  // 20-character text, or a sign.
  const std::string refused[] = {
      "",
      "1234567890123456789",        // 19 digits
      "1234 5678 9012 3456 789",    // 19 digits after space removal
      "1234567890123456789A",       // a letter among the 20
      "1234 5678 9012 3456 789x",   // the same in the grouped form
      "1234  5678 9012 3456 7890",  // the second of two spaces stays
      "1234 5678 9012 34567",       // 20 characters: spaces are not removed
      "-1234567890123456789",
  };
  for (const std::string& text : refused) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(TokenDigitsToNumber(text).has_value());
  }
}

// The round trip from the other side: joining and writing digits, then parsing and splitting, must
// give back the class and block for all four classes.
TEST(TokenCodecTest, JoinAndDigitsInvertSplitAndParse) {
  for (int i = 0; i < 2000; ++i) {
    const int token_class = RandomInt(0, 3);
    const CipherBlock cipher = RandomBytes<8>();
    const std::string digits = TokenNumberToDigits(JoinTokenClass(token_class, cipher));
    ASSERT_EQ(digits.size(), kTokenDigitCount);
    const auto number = TokenDigitsToNumber(digits);
    ASSERT_TRUE(number.has_value()) << digits;
    const ClassifiedBlock split = SplitTokenClass(*number);
    EXPECT_EQ(split.token_class, token_class);
    EXPECT_EQ(split.cipher_block, cipher);
  }
}

// HexTextToBytes fills the whole array from the first 2N characters in either case, and
// BytesToHexText writes upper case.
TEST(TokenCodecTest, ConvertsHexTextInEitherCase) {
  std::array<std::uint8_t, 4> upper{};
  std::array<std::uint8_t, 4> lower{};
  ASSERT_TRUE(HexTextToBytes("0A1bC3fF", upper));
  ASSERT_TRUE(HexTextToBytes("0a1Bc3Ff", lower));
  EXPECT_EQ(upper, lower);
  EXPECT_EQ(BytesToHexText(upper), "0A1BC3FF");

  std::array<std::uint8_t, 2> bytes{};
  EXPECT_TRUE(HexTextToBytes("ABCDEF", bytes)) << "characters after the bytes are not read";
  EXPECT_FALSE(HexTextToBytes("ABC", bytes));
  EXPECT_FALSE(HexTextToBytes("AB G", bytes));
}

TEST(TokenCodecTest, WritesHexTokenNumbersAsGroupedDigits) {
  // TokenHexToDigits reads up to 17 hex digits (68 bits) and writes five groups of four decimal
  // digits. Text past 17 digits is ignored, while 15 digits or a bad character or space is
  // refused.
  const struct {
    const char* hex;
    const char* digits;  // nullptr: refused
  } cases[] = {
      {"0AB54A98CEB1F0AD2", "1234 5678 9012 3456 7890"},
      {"0ab54a98ceb1f0ad2", "1234 5678 9012 3456 7890"},
      {"0AB54A98CEB1F0AD2FFFF", "1234 5678 9012 3456 7890"},
      {"00000000000000000", "0000 0000 0000 0000 0000"},
      // Of 16 digits the last is the whole last byte: 0x...0D, not 0x...D0.
      {"0AB54A98CEB1F0AD", "1234 5678 9012 3456 7693"},
      // 2^68 - 1 keeps its lowest 20 decimal digits.
      {"FFFFFFFFFFFFFFFFF", "9514 7905 1793 5282 5855"},
      {"0AB54A98CEB1F0A", nullptr},
      {"0AB54A98CEB1F0AG2", nullptr},
      {"0AB54A98 EB1F0AD2", nullptr},
  };
  // For the 16-digit case the value is 0x0AB54A98CEB1F0A0D, which is 12345678901234567890 - 210 +
  // 13, so it ends in 7693. 2^68 - 1 is 295147905179352825855, and only its lowest 20 digits are
  // shown.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hex);
    const std::optional<std::string> digits = TokenHexToDigits(c.hex);
    if (c.digits == nullptr) {
      EXPECT_FALSE(digits.has_value());
    } else {
      EXPECT_EQ(digits, c.digits);
    }
  }
}

}  // namespace
}  // namespace ardvane::crypto

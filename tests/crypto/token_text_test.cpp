/*
 * Tests whole-token text. EncodeTokenText turns a class, six data bytes and a decoder key into
 * digit text. DecodeTokenText, given the same key, must return the class, the bytes, the currency
 * flag and a passing CRC under both algorithms. Test-class tokens are left unencrypted, and a
 * wrong key or a changed digit fails the CRC.
 */
#include "crypto/token_text.h"

#include <gtest/gtest.h>

#include <string>

#include "crypto/token_codec.h"
#include "random_bytes.h"

namespace ardvane::crypto {
namespace {

DecoderKey RandomKey(EncryptionAlgorithm algorithm) {
  DecoderKey key;
  key.algorithm = algorithm;
  key.bytes = RandomBytes<16>();
  return key;
}

std::string Grouped(const std::string& digits) {
  std::string text;
  for (std::size_t k = 0; k < digits.size(); k += 4) {
    // Puts a space after every four digits except after the last group, so 20 digits give "1234
    // 5678 9012 3456 7890" with no trailing space.
    text += digits.substr(k, 4) + (k + 4 < digits.size() ? " " : "");
  }
  return text;
}

TEST(TokenTextTest, DecodesWhatItEncodesOnBothAlgorithms) {
  for (const EncryptionAlgorithm algorithm :
       {EncryptionAlgorithm::kSta, EncryptionAlgorithm::kMisty1}) {
    for (int i = 0; i < 1000; ++i) {
      const DecoderKey key = RandomKey(algorithm);
      const int token_class = RandomInt(0, 3);
      const DataFields fields = RandomBytes<6>();
      const std::string digits = EncodeTokenText(token_class, fields, key);
      // Even iterations decode the bare digits and odd ones the grouped form, so both inputs are
      // covered.
      const std::string text = i % 2 == 0 ? digits : Grouped(digits);
      const auto token = DecodeTokenText(text, key);
      ASSERT_TRUE(token.has_value()) << text;
      EXPECT_EQ(token->token_class, token_class);
      EXPECT_TRUE(std::equal(fields.begin(), fields.end(), token->data_block.begin()));
      // Currency is expected only for class 0 with a first byte from 0x40 to 0x7F.
      EXPECT_EQ(token->currency, token_class == 0 && fields[0] >= 0x40 && fields[0] < 0x80);
      EXPECT_TRUE(token->crc_ok) << text;
    }
  }
}

TEST(TokenTextTest, TestTokensAreNotEncrypted) {
  const DecoderKey key = RandomKey(EncryptionAlgorithm::kSta);
  const DataFields fields = {0x10, 0x00, 0x00, 0x00, 0x02, 0x00};
  // Encodes, then only parses and splits without decrypting, so the cipher block itself must start
  // with the six fields.
  const auto number = TokenDigitsToNumber(EncodeTokenText(kTestClass, fields, key));
  ASSERT_TRUE(number.has_value());
  const ClassifiedBlock split = SplitTokenClass(*number);
  EXPECT_EQ(split.token_class, kTestClass);
  EXPECT_TRUE(std::equal(fields.begin(), fields.end(), split.cipher_block.begin()));
}

TEST(TokenTextTest, WrongKeyOrChangedDigitFailsTheCrc) {
  for (const EncryptionAlgorithm algorithm :
       {EncryptionAlgorithm::kSta, EncryptionAlgorithm::kMisty1}) {
    const DecoderKey key = RandomKey(algorithm);
    std::string digits = EncodeTokenText(kTransferClass, {0x05, 0x01, 0x23, 0x45, 0x00, 0x64}, key);
    EXPECT_FALSE(DecodeTokenText(digits, RandomKey(algorithm))->crc_ok);
    // Changes one digit and keeps it a digit: '9' wraps to '0' and any other digit goes up by one.
    digits[10] = digits[10] == '9' ? '0' : static_cast<char>(digits[10] + 1);
    EXPECT_FALSE(DecodeTokenText(digits, key)->crc_ok);
  }
}

TEST(TokenTextTest, RefusesMalformedTextAndKeys) {
  const DecoderKey key = RandomKey(EncryptionAlgorithm::kSta);
  EXPECT_FALSE(DecodeTokenText("123", key).has_value());
  EXPECT_FALSE(DecodeTokenText("1234 5678 9012 3456 78a0", key).has_value());

  EXPECT_TRUE(ParseDecoderKey(EncryptionAlgorithm::kSta, "0123456789abcdef").has_value());
  // A key for STA takes exactly 16 hex digits; 18 digits, a non-hex character, or 16 digits for
  // MISTY1 are refused.
  EXPECT_FALSE(ParseDecoderKey(EncryptionAlgorithm::kSta, "0123456789abcdef00").has_value());
  EXPECT_FALSE(ParseDecoderKey(EncryptionAlgorithm::kMisty1, "0123456789abcdef").has_value());
  EXPECT_FALSE(ParseDecoderKey(EncryptionAlgorithm::kSta, "0123456789abcdeg").has_value());
  EXPECT_EQ(ParseEncryptionAlgorithm("11"), EncryptionAlgorithm::kMisty1);
  EXPECT_EQ(ParseEncryptionAlgorithm("7"), std::nullopt);
}

}  // namespace
}  // namespace ardvane::crypto

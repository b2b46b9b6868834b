/*
 * Turns token text into a 9-byte big-endian TokenNumber and back, and moves the two-bit token
 * class between that number and the cipher block. Decoding runs TakeTokenCharacters, packs the 20
 * digits as BCD and lets BcdToBinary build the binary value, which SplitTokenClass takes apart.
 * Encoding runs JoinTokenClass, then TokenNumberToDigits, which long-divides by ten.
 * TokenHexToDigits reads hexadecimal into the same 9-byte form, and the last two functions convert
 * plain byte strings; no function keeps state between calls.
 */
#include "crypto/token_codec.h"

#include <cstddef>

namespace ardvane::crypto {

namespace {

// 10^10 = 5^10 * 2^10, so BcdToBinary multiplies by this and shifts left by 10 instead of
// multiplying by 10^10.
constexpr std::uint64_t kFiveToTheTenth = 9765625;
constexpr int kClassBitLow = 3;   // bit 27 of the number: bit 3 of byte 5
constexpr int kClassBitHigh = 4;  // bit 28 of the number: bit 4 of byte 5
// Index into the 9-byte TokenNumber, byte 0 most significant, so byte 5 holds bits 31-24; in the
// cipher block, which starts at byte 1, the same byte sits at index 4.
constexpr std::size_t kClassByte = 5;
// A token number in hexadecimal: bits 67-64, then eight bytes.
constexpr std::size_t kTokenHexDigitCount = 17;

// The first 20 characters left after space removal, or nullopt when the text
// runs out first.
std::optional<std::array<char, kTokenDigitCount>> TakeTokenCharacters(std::string_view text) {
  std::array<char, kTokenDigitCount> characters{};
  if (text.size() < kTokenDigitCount) return std::nullopt;
  // Exactly 20 characters are taken as they are, so a space among them fails the digit check
  // later.
  const bool remove_spaces = text.size() > kTokenDigitCount;
  std::size_t read = 0;
  for (char& character : characters) {
    // A removed space pulls the next character into its place, and that
    // character is taken as it is.
    if (remove_spaces && text[read] == ' ') ++read;
    // For example, "1234 5678 9012 3456 7890" loses its four spaces and yields 20 digits, while 21
    // characters with two non-adjacent spaces run out here.
    if (read >= text.size()) return std::nullopt;
    character = text[read++];
  }
  return characters;
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The lowest 20 decimal digits of a 72-bit number, with leading zeros.
std::string LowDecimalDigits(const TokenNumber& number) {
  // Long division by 10, one digit per pass.
  TokenNumber rest = number;
  std::string digits(kTokenDigitCount, '0');
  for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
    unsigned remainder = 0;
    for (std::uint8_t& byte : rest) {
      // The remainder is below 10, so current stays below 2560 and its quotient fits a byte; after
      // one pass rest holds the quotient and remainder is the lowest digit, filled in from the
      // right, and digits above the 20th are never produced.
      const unsigned current = (remainder << 8) | byte;
      byte = static_cast<std::uint8_t>(current / 10);
      remainder = current % 10;
    }
    *digit = static_cast<char>('0' + remainder);
  }
  return digits;
}

// Value of 10 packed BCD digits starting at `bcd[first]`.
std::uint64_t PackedDecimalValue(const std::array<std::uint8_t, 10>& bcd, std::size_t first) {
  std::uint64_t value = 0;
  for (std::size_t k = first; k < first + 5; ++k)
    value = value * 100 + (bcd[k] >> 4) * 10 + (bcd[k] & 0x0F);
  return value;
}

}  // namespace

std::optional<TokenNumber> TokenDigitsToNumber(std::string_view text) {
  const auto characters = TakeTokenCharacters(text);
  if (!characters) return std::nullopt;
  std::array<std::uint8_t, 10> bcd{};
  for (std::size_t k = 0; k < bcd.size(); ++k) {
    const char high = (*characters)[2 * k];
    const char low = (*characters)[2 * k + 1];
    if (high < '0' || high > '9' || low < '0' || low > '9') return std::nullopt;
    bcd[k] = static_cast<std::uint8_t>(((high - '0') << 4) | (low - '0'));
  }
  return BcdToBinary(bcd);
}

TokenNumber BcdToBinary(const std::array<std::uint8_t, 10>& bcd) {
  // number = upper * 10^10 + lower = (upper * 5^10) << 10 + lower, where both
  // halves are below 10^10 and upper * 5^10 stays below 2^58.
  const std::uint64_t scaled_upper = PackedDecimalValue(bcd, 0) * kFiveToTheTenth;
  const std::uint64_t lower = PackedDecimalValue(bcd, 5);
  // The shift by 10 multiplies by 1024, giving upper * 10^10; bits pushed past bit 63 come back
  // through the shift by 54 below. Example: digits 0000000001 0000000000 give 9765625 << 10 =
  // 10^10 and a high word of 0.
  std::uint64_t low_word = (scaled_upper << 10) + lower;
  // Unsigned addition wraps, so a sum smaller than an addend means a carry into bit 64.
  const std::uint64_t carry = low_word < lower ? 1 : 0;
  const std::uint64_t high_word = (scaled_upper >> 54) + carry;
  TokenNumber number{};
  number[0] = static_cast<std::uint8_t>(high_word);
  // Fills bytes 8 down to 1 from the lowest byte of low_word, shifting it by 8 each time.
  for (std::size_t k = number.size() - 1; k >= 1; --k, low_word >>= 8) {
    number[k] = static_cast<std::uint8_t>(low_word);
  }
  return number;
}

ClassifiedBlock SplitTokenClass(const TokenNumber& number) {
  ClassifiedBlock result;
  const std::uint8_t class_byte = number[kClassByte];
  result.token_class = 2 * ((class_byte >> kClassBitHigh) & 1) + ((class_byte >> kClassBitLow) & 1);
  for (std::size_t k = 0; k < result.cipher_block.size(); ++k) {
    result.cipher_block[k] = number[k + 1];
  }
  std::uint8_t& moved = result.cipher_block[kClassByte - 1];
  // Bits 3 and 4 of this byte give up the class and take bits 64 and 65 from byte 0, so 66 bits
  // fit in the 64-bit block.
  moved = static_cast<std::uint8_t>((moved & ~((1 << kClassBitLow) | (1 << kClassBitHigh))) |
                                    ((number[0] & 1) << kClassBitLow) |
                                    (((number[0] >> 1) & 1) << kClassBitHigh));
  return result;
}

TokenNumber JoinTokenClass(int token_class, const CipherBlock& cipher_block) {
  TokenNumber number{};
  for (std::size_t k = 0; k < cipher_block.size(); ++k) number[k + 1] = cipher_block[k];
  const std::uint8_t moved = cipher_block[kClassByte - 1];
  // The moved bits go back to bits 0 and 1 of byte 0, and the class takes their place in byte 5.
  number[0] = static_cast<std::uint8_t>(((moved >> kClassBitLow) & 1) |
                                        (((moved >> kClassBitHigh) & 1) << 1));
  number[kClassByte] = static_cast<std::uint8_t>(
      (moved & ~((1 << kClassBitLow) | (1 << kClassBitHigh))) |
      ((token_class & 1) << kClassBitLow) | (((token_class >> 1) & 1) << kClassBitHigh));
  return number;
}

std::string TokenNumberToDigits(const TokenNumber& number) {
  TokenNumber bits = number;
  // Keeping only bits 64-65 bounds the value below 2^66, less than 10^20, so every digit fits in
  // 20.
  bits[0] &= 0x03;
  return LowDecimalDigits(bits);
}

std::optional<std::string> TokenHexToDigits(std::string_view hex) {
  if (hex.size() < kTokenHexDigitCount - 1) return std::nullopt;
  hex = hex.substr(0, kTokenHexDigitCount);
  for (char c : hex) {
    if (HexDigitValue(c) < 0) return std::nullopt;
  }
  // The first digit alone, then pairs of digits, one byte each.
  TokenNumber number{};
  // With 17 digits the pairs at 1-2 through 15-16 then fill bytes 1 to 8.
  number[0] = static_cast<std::uint8_t>(HexDigitValue(hex[0]));
  for (std::size_t at = 1, byte = 1; at < hex.size(); at += 2, ++byte) {
    int value = HexDigitValue(hex[at]);
    if (at + 1 < hex.size()) value = value * 16 + HexDigitValue(hex[at + 1]);
    number[byte] = static_cast<std::uint8_t>(value);
  }
  const std::string digits = LowDecimalDigits(number);
  std::string text;
  for (std::size_t at = 0; at < digits.size(); at += 4) {
    if (at > 0) text += ' ';
    text += digits.substr(at, 4);
  }
  return text;
}

bool HexTextToBytes(std::string_view text, std::span<std::uint8_t> bytes) {
  if (text.size() < 2 * bytes.size()) return false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const int high = HexDigitValue(text[2 * i]);
    const int low = HexDigitValue(text[2 * i + 1]);
    if (high < 0 || low < 0) return false;
    bytes[i] = static_cast<std::uint8_t>((high << 4) | low);
  }
  return true;
}

std::string BytesToHexText(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(2 * bytes.size());
  for (const std::uint8_t byte : bytes) {
    text.push_back(kDigits[byte >> 4]);
    text.push_back(kDigits[byte & 0x0F]);
  }
  return text;
}

}  // namespace ardvane::crypto

#ifndef ARDVANE_CRYPTO_TOKEN_CODEC_H_
#define ARDVANE_CRYPTO_TOKEN_CODEC_H_

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "crypto/token_block.h"

namespace ardvane::crypto {

// A token split into its class (0-3) and its cipher block.
struct ClassifiedBlock {
  int token_class = 0;
  CipherBlock cipher_block{};
};

// Reads a token text into its TokenNumber.
// Accepted texts: 20 digits, or the 24-character form with a space after each
// group of four. A text longer than 20 characters first loses its spaces, one
// pass from left to right (a space that follows a removed space stays); then
// its first 20 characters are used and anything after them is ignored.
// Returns nullopt, without reading past the text, when fewer than 20
// characters remain or one of the 20 is not a decimal digit. Callers treat
// nullopt as a token that cannot be decoded.
std::optional<TokenNumber> TokenDigitsToNumber(std::string_view text);

// Converts 20 packed BCD digits (byte 0 most significant, every nibble 0-9)
// into the 9-byte big-endian binary value of the decimal number.
TokenNumber BcdToBinary(const std::array<std::uint8_t, 10>& bcd);

// Takes the token class out of a TokenNumber: class = 2 * bit 28 + bit 27;
// the cipher block is bits 63-0 with bits 27 and 28 replaced by bits 64 and 65.
ClassifiedBlock SplitTokenClass(const TokenNumber& number);

// Inverse of SplitTokenClass: the TokenNumber (bits 66-71 zero) of a class and
// cipher block. `token_class` is taken modulo 4.
TokenNumber JoinTokenClass(int token_class, const CipherBlock& cipher_block);

// The 20 decimal digits of a TokenNumber's bits 0-65, with leading zeros.
std::string TokenNumberToDigits(const TokenNumber& number);

// A token number written as 17 hexadecimal digits (either case), most significant first, as
// the token text of five groups of four decimal digits: the first digit is bits 67-64, each
// pair after it one byte. Characters after the 17th are ignored; of 16 digits, the last is
// read as the whole last byte. A number of 10^20 or more keeps its lowest 20 decimal digits.
// nullopt when fewer than 16 characters are given or one of the first 17 is not a hex digit.
std::optional<std::string> TokenHexToDigits(std::string_view hex);

// Converts hex text into bytes, the first digit of each pair the high nibble;
// upper- and lower-case digits alike. Fills all of `bytes` from the first
// 2 * bytes.size() characters. Returns false, leaving `bytes` unspecified, when
// the text is shorter or one of those characters is not a hex digit.
bool HexTextToBytes(std::string_view text, std::span<std::uint8_t> bytes);

// Upper-case hex text of bytes, two digits per byte.
std::string BytesToHexText(std::span<const std::uint8_t> bytes);

}  // namespace ardvane::crypto

#endif  // ARDVANE_CRYPTO_TOKEN_CODEC_H_

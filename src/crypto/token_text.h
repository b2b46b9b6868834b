#ifndef ARDVANE_CRYPTO_TOKEN_TEXT_H_
#define ARDVANE_CRYPTO_TOKEN_TEXT_H_

#include <optional>
#include <string>
#include <string_view>

#include "crypto/decoder_key.h"
#include "crypto/token_block.h"

namespace ardvane::crypto {

// A token text taken apart: the whole decode a meter does before it looks at
// the token's fields.
struct DecodedToken {
  int token_class = 0;
  // The decrypted block; for class 1 the block as entered (not encrypted).
  DataBlock data_block{};
  // CurrencyTokenFlag: class 0 with subclass 4 to 7.
  bool currency = false;
  // CheckTokenCrc of the block with its class and currency flag. Computed for
  // every class; the meter does not look at it for class 3.
  bool crc_ok = false;
};

// TokenDigitsToNumber, SplitTokenClass, decryption with `key` unless the class
// is 1, then the CRC check. nullopt exactly when TokenDigitsToNumber refuses the
// text (fewer than 20 digits, or a character other than a digit among them);
// a corrupted but well-formed token decodes with crc_ok false.
std::optional<DecodedToken> DecodeTokenText(std::string_view text, const DecoderKey& key);

// The inverse, for making tokens: the 20 digits of the token of class
// `token_class` (0-3) whose D0-D5 are `fields`, with the CRC added and, unless
// the class is 1, encrypted with `key` (ignored for class 1).
std::string EncodeTokenText(int token_class, const DataFields& fields, const DecoderKey& key);

}  // namespace ardvane::crypto

#endif  // ARDVANE_CRYPTO_TOKEN_TEXT_H_

/*
 * Joins the codec, the cipher and the CRC into one call each way: text to a checked, decrypted
 * block, and fields to token digits, with kTestClass blocks bypassing the cipher in both
 * directions.
 */
#include "crypto/token_text.h"

#include "crypto/token_codec.h"
#include "crypto/token_crc.h"

namespace ardvane::crypto {

std::optional<DecodedToken> DecodeTokenText(std::string_view text, const DecoderKey& key) {
  const std::optional<TokenNumber> number = TokenDigitsToNumber(text);
  if (!number) return std::nullopt;
  const ClassifiedBlock split = SplitTokenClass(*number);
  DecodedToken token;
  token.token_class = split.token_class;
  token.data_block =
      split.token_class == kTestClass ? split.cipher_block : DecryptBlock(key, split.cipher_block);
  // The CRC message depends on the currency flag, so the flag is worked out from the decrypted
  // block before the check.
  token.currency = IsCurrencyTransfer(token.token_class, Subclass(token.data_block));
  token.crc_ok = CheckTokenCrc(token.data_block, token.token_class, token.currency);
  return token;
}

std::string EncodeTokenText(int token_class, const DataFields& fields, const DecoderKey& key) {
  const DataBlock block = SealDataBlock(fields, token_class);
  const CipherBlock cipher = token_class == kTestClass ? block : EncryptBlock(key, block);
  return TokenNumberToDigits(JoinTokenClass(token_class, cipher));
}

}  // namespace ardvane::crypto

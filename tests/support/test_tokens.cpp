/*
 * Builds token texts for tests with the project's own encoder. MakeToken packs class, subclass,
 * identifier and amount into the six data bytes. MakeCreditToken first turns a credit amount into
 * its transfer field and then hands it to MakeToken. Grouped spaces the digits so they can be
 * compared with the way tokens are shown.
 */
#include "support/test_tokens.h"

#include <stdexcept>

#include "crypto/decoder_key.h"
#include "crypto/token_text.h"
#include "crypto/transfer_amount.h"

namespace ardvane::testing {

std::string MakeToken(int token_class, int subclass, std::uint32_t tid, std::uint32_t amount,
                      std::string_view key) {
  // Only a 16-digit key selects STA and any other length is tried as MISTY1; a key that does not
  // parse then throws.
  const auto algorithm =
      key.size() == 16 ? crypto::EncryptionAlgorithm::kSta : crypto::EncryptionAlgorithm::kMisty1;
  const std::optional<crypto::DecoderKey> decoder_key = crypto::ParseDecoderKey(algorithm, key);
  if (!decoder_key) throw std::invalid_argument("not a decoder key");
  // Byte 0 holds the subclass in its high nibble and bits 19-16 of amount in its low one, bytes
  // 1-3 the 24-bit identifier high byte first, and bytes 4-5 the low 16 amount bits; subclass 4
  // with amount 0x80000 | 10000 gives byte 0 = 0x48 and bytes 4-5 = 0x27, 0x10.
  const crypto::DataFields fields = {
      static_cast<std::uint8_t>((subclass << 4) | ((amount >> 16) & 0x0F)),
      static_cast<std::uint8_t>(tid >> 16),
      static_cast<std::uint8_t>(tid >> 8),
      static_cast<std::uint8_t>(tid),
      static_cast<std::uint8_t>(amount >> 8),
      static_cast<std::uint8_t>(amount)};
  return crypto::EncodeTokenText(token_class, fields, *decoder_key);
}

std::string MakeCreditToken(int subclass, std::uint32_t tid, std::uint64_t amount,
                            std::string_view key) {
  // The currency flag changes how EncodeTransferAmount encodes the amount, and an amount it cannot
  // represent throws.
  const bool currency = crypto::IsCurrencyTransfer(crypto::kTransferClass, subclass);
  const std::optional<std::uint32_t> field = crypto::EncodeTransferAmount(amount, currency);
  if (!field) throw std::invalid_argument("amount cannot be transferred");
  return MakeToken(crypto::kTransferClass, subclass, tid, *field, key);
}

std::string Grouped(const std::string& digits) {
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A space goes before each fourth digit after the first, so "12345678" becomes "1234 5678".
    if (i > 0 && i % 4 == 0) grouped += ' ';
    grouped += digits[i];
  }
  return grouped;
}

}  // namespace ardvane::testing

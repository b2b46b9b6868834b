#ifndef ARDVANE_CRYPTO_DECODER_KEY_H_
#define ARDVANE_CRYPTO_DECODER_KEY_H_

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "crypto/token_block.h"

namespace ardvane::crypto {

// The meter's encryption algorithm.
enum class EncryptionAlgorithm {
  kSta,     // "07": Standard Transfer Algorithm, 8-byte key
  kMisty1,  // "11": MISTY1, 16-byte key
};

// "07" or "11"; nullopt for any other text.
std::optional<EncryptionAlgorithm> ParseEncryptionAlgorithm(std::string_view ea);

// A decoder key together with its algorithm.
struct DecoderKey {
  EncryptionAlgorithm algorithm = EncryptionAlgorithm::kSta;
  std::array<std::uint8_t, 16> bytes{};  // STA uses bytes 0-7
};

// Key text of exactly 16 (STA) or 32 (MISTY1) hex digits, either case, the
// first two digits giving byte 0; nullopt otherwise.
std::optional<DecoderKey> ParseDecoderKey(EncryptionAlgorithm algorithm, std::string_view hex_text);

// Decrypts a cipher block with the key's algorithm (StaDecrypt or
// Misty1Decrypt).
DataBlock DecryptBlock(const DecoderKey& key, const CipherBlock& block);

// Inverse of DecryptBlock.
CipherBlock EncryptBlock(const DecoderKey& key, const DataBlock& block);

}  // namespace ardvane::crypto

#endif  // ARDVANE_CRYPTO_DECODER_KEY_H_

/*
 * Maps EA text to an algorithm and parses hex key text into a DecoderKey. It then sends
 * single-block encryption and decryption to STA or MISTY1 according to the key's algorithm,
 * copying only as many leading bytes of the 16-byte buffer as that algorithm's key holds.
 */
#include "crypto/decoder_key.h"

#include <algorithm>
#include <span>

#include "crypto/misty1.h"
#include "crypto/sta.h"
#include "crypto/token_codec.h"

namespace ardvane::crypto {

namespace {

std::size_t KeySize(EncryptionAlgorithm algorithm) {
  // This gives 8 for STA and 16 for MISTY1, the array sizes of StaKey and Misty1Key.
  return algorithm == EncryptionAlgorithm::kSta ? std::tuple_size_v<StaKey>
                                                : std::tuple_size_v<Misty1Key>;
}

template <typename Key>
Key KeyBytes(const DecoderKey& key) {
  Key bytes{};
  std::copy_n(key.bytes.begin(), bytes.size(), bytes.begin());
  return bytes;
}

}  // namespace

std::optional<EncryptionAlgorithm> ParseEncryptionAlgorithm(std::string_view ea) {
  if (ea == "07") return EncryptionAlgorithm::kSta;
  if (ea == "11") return EncryptionAlgorithm::kMisty1;
  return std::nullopt;
}

std::optional<DecoderKey> ParseDecoderKey(EncryptionAlgorithm algorithm,
                                          std::string_view hex_text) {
  DecoderKey key;
  key.algorithm = algorithm;
  const std::size_t size = KeySize(algorithm);
  // The length is checked before any conversion, so wrong-length text is refused outright; an STA
  // key leaves bytes 8-15 zero.
  if (hex_text.size() != 2 * size || !HexTextToBytes(hex_text, std::span(key.bytes).first(size))) {
    return std::nullopt;
  }
  return key;
}

DataBlock DecryptBlock(const DecoderKey& key, const CipherBlock& block) {
  if (key.algorithm == EncryptionAlgorithm::kSta) return StaDecrypt(KeyBytes<StaKey>(key), block);
  return Misty1Decrypt(block, KeyBytes<Misty1Key>(key));
}

CipherBlock EncryptBlock(const DecoderKey& key, const DataBlock& block) {
  if (key.algorithm == EncryptionAlgorithm::kSta) return StaEncrypt(KeyBytes<StaKey>(key), block);
  // MISTY1 encryption takes an expanded key, so the schedule is rebuilt on every call.
  return Misty1Encrypt(block, Misty1KeySchedule(KeyBytes<Misty1Key>(key)));
}

}  // namespace ardvane::crypto

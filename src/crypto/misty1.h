#ifndef ARDVANE_CRYPTO_MISTY1_H_
#define ARDVANE_CRYPTO_MISTY1_H_

#include <array>
#include <cstdint>
#include <span>

#include "crypto/token_block.h"

namespace ardvane::crypto {

// EA11 decoder key: 16 bytes.
using Misty1Key = std::array<std::uint8_t, 16>;

// MISTY1 expanded key EK[0..31]: the 8 key words, their 8 FI transforms, and
// the low 9 and high 7 bits of those.
using Misty1ExpandedKey = std::array<std::uint32_t, 32>;

// RFC 2994 key schedule.
Misty1ExpandedKey Misty1KeySchedule(const Misty1Key& key);

// Cipher-block-chaining decryption: output[i] = MISTY1 decryption of input[i]
// XOR the chaining value, which then becomes input[i]. Processes
// min(input.size(), output.size()) blocks; on return `chaining_value` holds the
// last input block processed.
void Misty1CbcDecrypt(std::span<const CipherBlock> input, std::span<DataBlock> output,
                      CipherBlock& chaining_value, const Misty1ExpandedKey& expanded_key);

// One token block: expands the key and decrypts with a zero chaining value, so
// no state survives between calls.
DataBlock Misty1Decrypt(const CipherBlock& block, const Misty1Key& key);

// RFC 2994 encryption of one block, for making tokens: Misty1Decrypt(
// Misty1Encrypt(b, Misty1KeySchedule(k)), k) equals b.
CipherBlock Misty1Encrypt(const DataBlock& block, const Misty1ExpandedKey& expanded_key);

}  // namespace ardvane::crypto

#endif  // ARDVANE_CRYPTO_MISTY1_H_

#ifndef ARDVANE_CRYPTO_STA_H_
#define ARDVANE_CRYPTO_STA_H_

#include <array>
#include <cstdint>

#include "crypto/token_block.h"

namespace ardvane::crypto {

// EA07 decoder key: 8 bytes, big-endian.
using StaKey = std::array<std::uint8_t, 8>;

// Standard Transfer Algorithm decryption: 16 rounds of inverse permutation and
// key-selected inverse substitution, the key rotated right by one bit after
// each round. Pure; both inputs stay unchanged.
DataBlock StaDecrypt(const StaKey& key, const CipherBlock& block);

// Inverse of StaDecrypt, for making tokens: StaDecrypt(key, StaEncrypt(key, b))
// equals b for every key and block.
CipherBlock StaEncrypt(const StaKey& key, const DataBlock& block);

}  // namespace ardvane::crypto

#endif  // ARDVANE_CRYPTO_STA_H_

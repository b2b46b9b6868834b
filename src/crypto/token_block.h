#ifndef ARDVANE_CRYPTO_TOKEN_BLOCK_H_
#define ARDVANE_CRYPTO_TOKEN_BLOCK_H_

#include <array>
#include <cstddef>
#include <cstdint>

namespace ardvane::crypto {

// The 20 token digits as one number, 9 bytes big-endian. Bits 0-65 carry the
// token; bits 66-71 are ignored everywhere.
using TokenNumber = std::array<std::uint8_t, 9>;

// An encrypted token block, 8 bytes big-endian (byte 0 most significant).
using CipherBlock = std::array<std::uint8_t, 8>;

// A decrypted token block D0-D7: subclass and RND in D0, TID in D1-D3, amount
// in D4-D5, CRC low byte in D6 and high byte in D7.
using DataBlock = std::array<std::uint8_t, 8>;

// The six bytes D0-D5 that the CRC protects.
using DataFields = std::array<std::uint8_t, 6>;

inline constexpr std::size_t kTokenDigitCount = 20;

// Token classes.
inline constexpr int kTransferClass = 0;
inline constexpr int kTestClass = 1;
inline constexpr int kManagementClass = 2;
inline constexpr int kReservedClass = 3;

// Subclass: D0 bits 7-4.
constexpr int Subclass(const DataBlock& block) { return block[0] >> 4; }

// RND: D0 bits 3-0 (bits 19-16 of the amount of a currency transfer token).
constexpr int Rnd(const DataBlock& block) { return block[0] & 0x0F; }

// Token identifier: D1-D3, 24 bits big-endian.
constexpr std::uint32_t TokenId(const DataBlock& block) {
  return (std::uint32_t{block[1]} << 16) | (std::uint32_t{block[2]} << 8) | block[3];
}

// Raw amount: D4 * 256 + D5.
constexpr std::uint32_t RawAmount(const DataBlock& block) {
  return (std::uint32_t{block[4]} << 8) | block[5];
}

// The currency transfer flag: class 0 with subclass 4 to 7 (electricity,
// water, gas and time currency). It widens the amount to 20 bits and adds a
// byte to the CRC message.
constexpr bool IsCurrencyTransfer(int token_class, int subclass) {
  return token_class == kTransferClass && subclass >= 4 && subclass <= 7;
}

}  // namespace ardvane::crypto

#endif  // ARDVANE_CRYPTO_TOKEN_BLOCK_H_

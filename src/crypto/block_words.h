/*
 * Converts between 8-byte blocks and 64-bit words, with byte 0 as the most significant byte; both
 * functions are constexpr.
 */
#ifndef ARDVANE_CRYPTO_BLOCK_WORDS_H_
#define ARDVANE_CRYPTO_BLOCK_WORDS_H_

#include <array>
#include <cstddef>
#include <cstdint>

namespace ardvane::crypto {

// Big-endian conversions between 8-byte blocks and 64-bit words.

constexpr std::uint64_t LoadBigEndian64(const std::array<std::uint8_t, 8>& bytes) {
  std::uint64_t word = 0;
  // Shifting left before each OR ends with byte 0 in bits 63-56.
  for (const std::uint8_t byte : bytes) word = (word << 8) | byte;
  return word;
}

constexpr std::array<std::uint8_t, 8> StoreBigEndian64(std::uint64_t word) {
  std::array<std::uint8_t, 8> bytes{};
  // Filling runs from index 7 down, taking the low byte first; the post-decrement test stops after
  // index 0.
  for (std::size_t k = bytes.size(); k-- > 0; word >>= 8)
    bytes[k] = static_cast<std::uint8_t>(word);
  return bytes;
}

}  // namespace ardvane::crypto

#endif  // ARDVANE_CRYPTO_BLOCK_WORDS_H_

/*
 * Checks the library's STA decryption against a literal bit-by-bit version on random keys and
 * blocks. It also checks that encryption and decryption undo each other in both orders. Finally it
 * checks that flipping the key bit that picks a nibble's box changes the output, for each of the
 * 16 nibbles.
 */
#include "crypto/sta.h"

#include <gtest/gtest.h>

#include "crypto/block_words.h"
#include "random_bytes.h"

namespace ardvane::crypto {
namespace {

// The decryption done literally, bit by bit and nibble by nibble, from the
// published inverse tables; the library derives its tables from S1, S2 and P.
DataBlock LiteralStaDecrypt(const StaKey& key, const CipherBlock& block) {
  constexpr std::uint8_t kInverseS1[16] = {9, 11, 6, 5, 12, 7, 14, 2, 13, 3, 1, 15, 4, 8, 0, 10};
  constexpr std::uint8_t kInverseS2[16] = {12, 6, 2, 7, 13, 9, 5, 4, 1, 10, 14, 8, 0, 3, 15, 11};
  constexpr int kInversePermutation[64] = {
      55, 54, 8,  25, 27, 47, 16, 26, 59, 14, 2,  51, 18, 46, 61, 52, 23, 53, 3,  37, 29, 5,
      9,  42, 4,  31, 63, 12, 45, 39, 43, 41, 28, 35, 57, 7,  17, 20, 21, 50, 48, 44, 1,  11,
      6,  62, 38, 60, 40, 36, 15, 32, 33, 22, 34, 0,  10, 56, 13, 58, 49, 19, 24, 30};
  std::uint64_t data = LoadBigEndian64(block);
  std::uint64_t working_key = LoadBigEndian64(key);
  for (int round = 0; round < 16; ++round) {
    std::uint64_t permuted = 0;
    for (int i = 0; i < 64; ++i) {
      // Inverse permutation: bit i of the data is moved to the bit that kInversePermutation[i]
      // names.
      permuted |= ((data >> i) & 1) << kInversePermutation[i];
    }
    data = 0;
    for (int nibble = 0; nibble < 16; ++nibble) {
      const int shift = 60 - 4 * nibble;
      const auto value = static_cast<std::size_t>((permuted >> shift) & 0xF);
      // The key bit at the nibble's lowest position picks the box: set picks the inverse of S1,
      // clear the inverse of S2. Nibble 0 reads bit 60 and nibble 15 reads bit 0.
      const bool first_box = (working_key >> shift) & 1;
      data |= std::uint64_t{first_box ? kInverseS1[value] : kInverseS2[value]} << shift;
    }
    // Rotates the key right by one bit each round, so round r reads original key bit (shift + r)
    // mod 64 for each nibble.
    working_key = (working_key >> 1) | (working_key << 63);
  }
  return StoreBigEndian64(data);
}

TEST(StaTest, MatchesTheLiteralAlgorithm) {
  for (int i = 0; i < 2000; ++i) {
    const StaKey key = RandomBytes<8>();
    const CipherBlock block = RandomBytes<8>();
    ASSERT_EQ(StaDecrypt(key, block), LiteralStaDecrypt(key, block));
  }
}

TEST(StaTest, EncryptionAndDecryptionAreInverse) {
  for (int i = 0; i < 2000; ++i) {
    const StaKey key = RandomBytes<8>();
    const DataBlock block = RandomBytes<8>();
    EXPECT_EQ(StaDecrypt(key, StaEncrypt(key, block)), block);
    EXPECT_EQ(StaEncrypt(key, StaDecrypt(key, block)), block);
  }
}

TEST(StaTest, EveryKeyNibbleSelectorBitMatters) {
  const StaKey key = RandomBytes<8>();
  const CipherBlock block = RandomBytes<8>();
  const DataBlock plain = StaDecrypt(key, block);
  for (int nibble = 0; nibble < 16; ++nibble) {
    StaKey changed = key;
    // Flips the selector bit that round 0 reads for this nibble. Even nibbles are a byte's high
    // half, so nibble 3 gives byte 1 with mask 0x01, which is bit 48 = 60 - 4*3.
    changed[nibble / 2] ^= nibble % 2 == 0 ? 0x10 : 0x01;
    EXPECT_NE(StaDecrypt(changed, block), plain) << "nibble " << nibble;
  }
}

}  // namespace
}  // namespace ardvane::crypto

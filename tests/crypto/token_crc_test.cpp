/*
 * Tests the token CRC. The byte update step must match CRC-16/MODBUS. CheckTokenCrc must accept a
 * block only with the class and currency flag it was made for, and its last two bytes in their
 * order. Blocks sealed by SealDataBlock must pass, and fail once any single bit is flipped.
 */
#include "crypto/token_crc.h"

#include <gtest/gtest.h>

#include <string_view>

#include "random_bytes.h"

namespace ardvane::crypto {
namespace {

TEST(TokenCrcTest, IsCrc16Modbus) {
  std::uint16_t crc = kCrc16Initial;
  for (const char c : std::string_view("123456789"))
    crc = Crc16Update(static_cast<std::uint8_t>(c), crc);
  EXPECT_EQ(crc, 0x4B37);
  const std::uint8_t digits[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
  // TokenCrc16 gives the same CRC with its two bytes swapped: 0x4B37 becomes 0x374B.
  EXPECT_EQ(TokenCrc16(digits), 0x374B);
}

struct CrcCase {
  DataBlock block;
  int token_class;
  bool currency;
  bool passes;
};

TEST(TokenCrcTest, ChecksClassAndCurrencyFlag) {
  // The last case swaps the final two bytes (3D 2F to 2F 3D), so the order of those bytes is
  // checked.
  const CrcCase cases[] = {
      {{0x05, 0x01, 0x23, 0x45, 0x00, 0x64, 0x3D, 0x2F}, 0, false, true},
      {{0x45, 0x01, 0x23, 0x45, 0x00, 0x64, 0x6E, 0xD5}, 0, true, true},
      // The same bytes with the other currency flag, or another class, fail.
      {{0x45, 0x01, 0x23, 0x45, 0x00, 0x64, 0x6E, 0xD5}, 0, false, false},
      {{0x05, 0x01, 0x23, 0x45, 0x00, 0x64, 0x3D, 0x2F}, 2, false, false},
      {{0x05, 0x01, 0x23, 0x45, 0x00, 0x64, 0x2F, 0x3D}, 0, false, false},
  };
  for (const CrcCase& c : cases) {
    EXPECT_EQ(CheckTokenCrc(c.block, c.token_class, c.currency), c.passes)
        << "class " << c.token_class << " currency " << c.currency;
  }
}

TEST(TokenCrcTest, SealedBlocksPassAndAnyBitFlipFails) {
  for (int i = 0; i < 500; ++i) {
    const int token_class = RandomInt(0, 3);
    const DataBlock block = SealDataBlock(RandomBytes<6>(), token_class);
    const bool currency = IsCurrencyTransfer(token_class, Subclass(block));
    ASSERT_TRUE(CheckTokenCrc(block, token_class, currency));
    DataBlock corrupted = block;
    const int bit = RandomInt(0, 63);
    // Bit 13, for example, flips mask 0x20 of byte 1; any of the 64 bits may be hit, the last two
    // bytes included.
    corrupted[bit / 8] ^= static_cast<std::uint8_t>(1 << (bit % 8));
    EXPECT_FALSE(CheckTokenCrc(corrupted, token_class, currency));
  }
}

}  // namespace
}  // namespace ardvane::crypto

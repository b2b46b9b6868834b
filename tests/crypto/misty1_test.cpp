/*
 * Checks the MISTY1 block cipher against fixed vectors, against Botan on random keys and blocks,
 * and in chained decryption. Decryption takes the raw 16-byte key. Encryption takes a schedule
 * built once by Misty1KeySchedule.
 */
#include "crypto/misty1.h"

#include <botan/block_cipher.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "crypto/token_codec.h"
#include "random_bytes.h"

namespace ardvane::crypto {
namespace {

template <typename Bytes>
Bytes FromHex(const std::string& hex) {
  Bytes bytes{};
  EXPECT_TRUE(HexTextToBytes(hex, bytes)) << hex;
  return bytes;
}

struct VectorCase {
  std::string key;
  std::string plain;
  std::string cipher;
};

TEST(Misty1Test, HoldsTheRfc2994Vectors) {
  // The second key is written in upper case, so key text of either case is accepted.
  const VectorCase cases[] = {
      {"00112233445566778899aabbccddeeff", "0123456789abcdef", "8b1da5f56ab3d07c"},
      {"00112233445566778899AABBCCDDEEFF", "fedcba9876543210", "04b68240b13be95d"},
  };
  for (const VectorCase& c : cases) {
    const auto key = FromHex<Misty1Key>(c.key);
    const auto plain = FromHex<DataBlock>(c.plain);
    const auto cipher = FromHex<CipherBlock>(c.cipher);
    EXPECT_EQ(Misty1Decrypt(cipher, key), plain) << c.cipher;
    EXPECT_EQ(Misty1Encrypt(plain, Misty1KeySchedule(key)), cipher) << c.plain;
  }
}

TEST(Misty1Test, AgreesWithBotan) {
  const std::unique_ptr<Botan::BlockCipher> botan = Botan::BlockCipher::create("MISTY1");
  ASSERT_NE(botan, nullptr);
  // ASSERT stops at the first disagreement. The same random block is fed to both decryption and
  // encryption.
  for (int i = 0; i < 3000; ++i) {
    const Misty1Key key = RandomBytes<16>();
    const CipherBlock block = RandomBytes<8>();
    botan->set_key(key.data(), key.size());
    DataBlock botan_plain{};
    CipherBlock botan_cipher{};
    botan->decrypt(block.data(), botan_plain.data());
    botan->encrypt(block.data(), botan_cipher.data());
    ASSERT_EQ(Misty1Decrypt(block, key), botan_plain);
    ASSERT_EQ(Misty1Encrypt(block, Misty1KeySchedule(key)), botan_cipher);
  }
}

TEST(Misty1Test, ChainsBlocksAndLeavesNoStateBetweenTokens) {
  const Misty1Key key = RandomBytes<16>();
  const Misty1ExpandedKey expanded = Misty1KeySchedule(key);
  const std::array<DataBlock, 3> plain = {RandomBytes<8>(), RandomBytes<8>(), RandomBytes<8>()};
  const CipherBlock initial = RandomBytes<8>();
  // Chain by hand with single-block encryption.
  std::array<CipherBlock, 3> cipher{};
  // The expected chain XORs each plain block with the previous cipher block, starting from the
  // initial value, before encrypting it.
  CipherBlock previous = initial;
  for (std::size_t i = 0; i < plain.size(); ++i) {
    DataBlock mixed{};
    for (std::size_t k = 0; k < mixed.size(); ++k) mixed[k] = plain[i][k] ^ previous[k];
    cipher[i] = Misty1Encrypt(mixed, expanded);
    previous = cipher[i];
  }
  std::array<DataBlock, 3> decrypted{};
  CipherBlock chaining_value = initial;
  // The chaining value is left at the last cipher block, so a further call would continue the same
  // chain.
  Misty1CbcDecrypt(cipher, decrypted, chaining_value, expanded);
  EXPECT_EQ(decrypted, plain);
  EXPECT_EQ(chaining_value, cipher.back());

  // Two decryptions of one block under one key agree, so no state carries over between calls.
  EXPECT_EQ(Misty1Decrypt(cipher[1], key), Misty1Decrypt(cipher[1], key));
}

}  // namespace
}  // namespace ardvane::crypto

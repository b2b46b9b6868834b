/*
 * Implements MISTY1 over 64-bit words. The key schedule fills the expanded key, FI and FO are the
 * round functions, and FL and its inverse mix the two halves of a word with key words. Decryption
 * runs the encryption layers backward inside cipher block chaining, and single-block decryption
 * uses a zero chaining value. Blocks pass through block_words.h as big-endian bytes.
 */
#include "crypto/misty1.h"

#include <algorithm>
#include <cstddef>

#include "crypto/block_words.h"
#include "crypto/misty1_tables.h"

namespace ardvane::crypto {

namespace {

// Offsets of the parts of the expanded key.
constexpr int kFiWords = 8;
// EK[16..23] and EK[24..31] hold the low 9 and high 7 bits of EK[8..15], so FI gets its key parts
// without masking on each call.
constexpr int kLow9Words = 16;
constexpr int kHigh7Words = 24;

std::uint32_t Fi(std::uint32_t input, std::uint32_t low9, std::uint32_t high7) {
  // The input must fit in 16 bits: the upper 9 bits index S9 and the lower 7 bits index S7, and
  // the result joins them again with d7 in bits 15-9.
  std::uint32_t d9 = input >> 7;
  std::uint32_t d7 = input & 0x7F;
  d9 = kMisty1S9[d9] ^ d7;
  // The mask keeps d7 at 7 bits after the 9-bit d9 is XORed in, so the final shift stays within 16
  // bits.
  d7 = (kMisty1S7[d7] ^ d9) & 0x7F;
  d7 ^= high7;
  d9 ^= low9;
  d9 = kMisty1S9[d9] ^ d7;
  return (d7 << 9) | d9;
}

// FI keyed by the round key word EK[8 + j], split into its stored parts.
std::uint32_t FiRound(std::uint32_t input, const Misty1ExpandedKey& ek, int j) {
  return Fi(input, ek[kLow9Words + j], ek[kHigh7Words + j]);
}

std::uint32_t Fo(std::uint32_t input, int r, const Misty1ExpandedKey& ek) {
  std::uint32_t t0 = input >> 16;
  std::uint32_t t1 = input & 0xFFFF;
  // There are three FI rounds, each keyed by words offset from r modulo 8; the halves stay 16 bits
  // because every key word and every FI output does.
  t0 = FiRound(t0 ^ ek[r], ek, (r + 5) % 8) ^ t1;
  t1 = FiRound(t1 ^ ek[(r + 2) % 8], ek, (r + 1) % 8) ^ t0;
  t0 = FiRound(t0 ^ ek[(r + 7) % 8], ek, (r + 3) % 8) ^ t1;
  t1 ^= ek[(r + 4) % 8];
  // The halves come back swapped, with t1 on top.
  return (t1 << 16) | t0;
}

// The two key words of FL (and its inverse) with index n: `and_word` masks
// the left half into the right, `or_word` the right half into the left.
struct FlKeys {
  std::uint32_t and_word;
  std::uint32_t or_word;
};

// With m = n / 2, an even n uses EK[m] and EK[8 + (m+6)%8], and an odd n uses EK[8 + (m+2)%8] and
// EK[(m+4)%8]; for example, n = 9 gives EK[14] and EK[0].
FlKeys FlKeysFor(int n, const Misty1ExpandedKey& ek) {
  const int m = n / 2;
  if (n % 2 == 0) return {ek[m], ek[(m + 6) % 8 + kFiWords]};
  return {ek[(m + 2) % 8 + kFiWords], ek[(m + 4) % 8]};
}

std::uint32_t Fl(std::uint32_t input, int n, const Misty1ExpandedKey& ek) {
  const FlKeys keys = FlKeysFor(n, ek);
  std::uint32_t left = input >> 16;
  std::uint32_t right = input & 0xFFFF;
  right ^= left & keys.and_word;
  left ^= right | keys.or_word;
  return (left << 16) | right;
}

std::uint32_t FlInverse(std::uint32_t input, int n, const Misty1ExpandedKey& ek) {
  const FlKeys keys = FlKeysFor(n, ek);
  std::uint32_t left = input >> 16;
  std::uint32_t right = input & 0xFFFF;
  // This undoes Fl by running its two XOR steps in reverse order, each using the half that the
  // other step has not yet changed.
  left ^= right | keys.or_word;
  right ^= left & keys.and_word;
  return (left << 16) | right;
}

// The high half holds d1, as Misty1Encrypt stores it. FL layers 8 and 9 are removed first, then
// the round pairs from r = 7 and 6 down to r = 1 and 0.
std::uint64_t DecryptWord(std::uint64_t cipher, const Misty1ExpandedKey& ek) {
  auto d1 = static_cast<std::uint32_t>(cipher >> 32);
  auto d0 = static_cast<std::uint32_t>(cipher);
  d0 = FlInverse(d0, 8, ek);
  d1 = FlInverse(d1, 9, ek);
  for (int r = 7; r > 0; r -= 2) {
    d0 ^= Fo(d1, r, ek);
    d1 ^= Fo(d0, r - 1, ek);
    d0 = FlInverse(d0, r - 1, ek);
    d1 = FlInverse(d1, r, ek);
  }
  // d0 returns to the high half, where Misty1Encrypt loaded it.
  return (std::uint64_t{d0} << 32) | d1;
}

}  // namespace

Misty1ExpandedKey Misty1KeySchedule(const Misty1Key& key) {
  Misty1ExpandedKey ek{};
  // Key bytes pair into eight 16-bit words with the even byte high; for example, bytes 0x01 and
  // 0x02 give EK[0] = 0x0102.
  for (int i = 0; i < 8; ++i) ek[i] = (std::uint32_t{key[2 * i]} << 8) | key[2 * i + 1];
  for (int i = 0; i < 8; ++i) {
    const std::uint32_t k = ek[(i + 1) % 8];
    // Each word passes through FI keyed by the next word, with word 7 keyed by word 0.
    const std::uint32_t fi = Fi(ek[i], k & 0x1FF, k >> 9);
    ek[kFiWords + i] = fi;
    ek[kLow9Words + i] = fi & 0x1FF;
    ek[kHigh7Words + i] = fi >> 9;
  }
  return ek;
}

void Misty1CbcDecrypt(std::span<const CipherBlock> input, std::span<DataBlock> output,
                      CipherBlock& chaining_value, const Misty1ExpandedKey& expanded_key) {
  // Processing stops at the shorter span, so any extra output blocks are left untouched.
  const std::size_t count = std::min(input.size(), output.size());
  std::uint64_t chain = LoadBigEndian64(chaining_value);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint64_t cipher = LoadBigEndian64(input[i]);
    output[i] = StoreBigEndian64(DecryptWord(cipher, expanded_key) ^ chain);
    // The chain takes the ciphertext, not the plaintext, so each block depends only on the block
    // before it.
    chain = cipher;
  }
  chaining_value = StoreBigEndian64(chain);
}

DataBlock Misty1Decrypt(const CipherBlock& block, const Misty1Key& key) {
  // A zero chaining value makes the CBC XOR do nothing, leaving plain single-block decryption.
  CipherBlock chaining_value{};
  DataBlock plain{};
  Misty1CbcDecrypt(std::span(&block, 1), std::span(&plain, 1), chaining_value,
                   Misty1KeySchedule(key));
  return plain;
}

CipherBlock Misty1Encrypt(const DataBlock& block, const Misty1ExpandedKey& expanded_key) {
  const std::uint64_t plain = LoadBigEndian64(block);
  auto d0 = static_cast<std::uint32_t>(plain >> 32);
  auto d1 = static_cast<std::uint32_t>(plain);
  for (int r = 0; r < 8; r += 2) {
    d0 = Fl(d0, r, expanded_key);
    d1 = Fl(d1, r + 1, expanded_key);
    d1 ^= Fo(d0, r, expanded_key);
    d0 ^= Fo(d1, r + 1, expanded_key);
  }
  d0 = Fl(d0, 8, expanded_key);
  d1 = Fl(d1, 9, expanded_key);
  // The halves are stored swapped, with d1 high, which is the order DecryptWord reads them back
  // in.
  return StoreBigEndian64((std::uint64_t{d1} << 32) | d0);
}

}  // namespace ardvane::crypto

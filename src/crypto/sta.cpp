#include "crypto/sta.h"

#include <bit>
#include <cstddef>

#include "crypto/block_words.h"

namespace ardvane::crypto {

namespace {

using Nibbles = std::array<std::uint8_t, 16>;
using BitMap = std::array<std::uint8_t, 64>;

// Substitution boxes S1 and S2.
constexpr Nibbles kS1 = {0xE, 0xA, 0x7, 0x9, 0xC, 0x3, 0x2, 0x5,
                         0xD, 0x0, 0xF, 0x1, 0x4, 0x8, 0x6, 0xB};
constexpr Nibbles kS2 = {0xC, 0x8, 0x2, 0xD, 0x7, 0x6, 0x1, 0x3,
                         0xB, 0x5, 0x9, 0xF, 0x0, 0x4, 0xA, 0xE};

// Permutation P: entry i is the position to which bit i of the block moves.
constexpr BitMap kPermutation = {55, 42, 10, 18, 24, 21, 44, 35, 2,  22, 56, 43, 27, 58, 9,  50,
                                 6,  36, 12, 61, 37, 38, 53, 16, 62, 3,  7,  4,  32, 20, 63, 25,
                                 51, 52, 54, 33, 49, 19, 46, 29, 48, 31, 23, 30, 41, 28, 13, 5,
                                 40, 60, 39, 11, 15, 17, 1,  0,  57, 34, 59, 8,  47, 14, 45, 26};

constexpr int kRounds = 16;

constexpr Nibbles Invert(const Nibbles& box) {
  Nibbles inverse{};
  for (std::size_t i = 0; i < box.size(); ++i) inverse[box[i]] = static_cast<std::uint8_t>(i);
  return inverse;
}

constexpr BitMap Invert(const BitMap& map) {
  BitMap inverse{};
  for (std::size_t i = 0; i < map.size(); ++i) inverse[map[i]] = static_cast<std::uint8_t>(i);
  return inverse;
}

// A bit permutation as eight tables, one per byte of the block (byte 0 the
// least significant): entry v is where the bits of v land.
using PermutationTables = std::array<std::array<std::uint64_t, 256>, 8>;

constexpr PermutationTables MakePermutationTables(const BitMap& map) {
  PermutationTables tables{};
  for (std::size_t byte = 0; byte < 8; ++byte) {
    for (std::size_t value = 0; value < 256; ++value) {
      std::uint64_t moved = 0;
      for (std::size_t bit = 0; bit < 8; ++bit) {
        if ((value >> bit) & 1) moved |= std::uint64_t{1} << map[8 * byte + bit];
      }
      tables[byte][value] = moved;
    }
  }
  return tables;
}

// Byte-wide substitution: index (selector, byte), where selector bit 0 is the
// key bit choosing the box of the low nibble and bit 1 that of the high
// nibble (set: first box, clear: second box).
using SubstitutionTable = std::array<std::array<std::uint8_t, 256>, 4>;

constexpr SubstitutionTable MakeSubstitutionTable(const Nibbles& set_box,
                                                  const Nibbles& clear_box) {
  SubstitutionTable table{};
  for (std::size_t selector = 0; selector < 4; ++selector) {
    const Nibbles& low_box = (selector & 1) ? set_box : clear_box;
    const Nibbles& high_box = (selector & 2) ? set_box : clear_box;
    for (std::size_t value = 0; value < 256; ++value) {
      table[selector][value] =
          static_cast<std::uint8_t>((high_box[value >> 4] << 4) | low_box[value & 0x0F]);
    }
  }
  return table;
}

// Substitution followed by a permutation, as eight tables of 4 x 256 words:
// entry [byte][selector][v] is where the substituted bits of v land.
using RoundTables = std::array<std::array<std::array<std::uint64_t, 256>, 4>, 8>;

constexpr RoundTables MakeRoundTables(const SubstitutionTable& substitution,
                                      const PermutationTables& permutation) {
  RoundTables tables{};
  for (std::size_t byte = 0; byte < 8; ++byte) {
    for (std::size_t selector = 0; selector < 4; ++selector) {
      for (std::size_t value = 0; value < 256; ++value) {
        tables[byte][selector][value] = permutation[byte][substitution[selector][value]];
      }
    }
  }
  return tables;
}

constexpr PermutationTables kForwardPermutation = MakePermutationTables(kPermutation);
constexpr PermutationTables kInversePermutation = MakePermutationTables(Invert(kPermutation));
constexpr SubstitutionTable kForwardSubstitution = MakeSubstitutionTable(kS1, kS2);
constexpr SubstitutionTable kInverseSubstitution = MakeSubstitutionTable(Invert(kS1), Invert(kS2));
// Decryption rounds r and r + 1 meet as: inverse substitution of round r, then
// inverse permutation of round r + 1.
constexpr RoundTables kInverseRoundJoin =
    MakeRoundTables(kInverseSubstitution, kInversePermutation);

// The key bits choosing the boxes of byte `shift / 8`: bit 0 for its low
// nibble, bit 1 for its high nibble.
unsigned Selector(std::uint64_t key, int shift) {
  return ((key >> shift) & 1) | ((key >> (shift + 3)) & 2);
}

std::uint64_t Permute(const PermutationTables& tables, std::uint64_t block) {
  std::uint64_t result = 0;
  for (std::size_t byte = 0; byte < 8; ++byte, block >>= 8) result |= tables[byte][block & 0xFF];
  return result;
}

// Substitutes every nibble of `block`, choosing the box by bit 0 of the key
// nibble in the same position.
std::uint64_t Substitute(const SubstitutionTable& table, std::uint64_t block, std::uint64_t key) {
  std::uint64_t result = 0;
  for (int shift = 0; shift < 64; shift += 8) {
    result |= std::uint64_t{table[Selector(key, shift)][(block >> shift) & 0xFF]} << shift;
  }
  return result;
}

// Substitute with `key`, then permute, in one pass of table look-ups.
std::uint64_t SubstituteAndPermute(const RoundTables& tables, std::uint64_t block,
                                   std::uint64_t key) {
  std::uint64_t result = 0;
  for (int shift = 0; shift < 64; shift += 8) {
    result |= tables[shift / 8][Selector(key, shift)][(block >> shift) & 0xFF];
  }
  return result;
}

}  // namespace

DataBlock StaDecrypt(const StaKey& key, const CipherBlock& block) {
  // Each round permutes, then substitutes with the key rotated right by the
  // round number; the substitution of one round and the permutation of the
  // next run as one step.
  std::uint64_t data = Permute(kInversePermutation, LoadBigEndian64(block));
  std::uint64_t working_key = LoadBigEndian64(key);
  for (int round = 0; round < kRounds - 1; ++round) {
    data = SubstituteAndPermute(kInverseRoundJoin, data, working_key);
    working_key = std::rotr(working_key, 1);
  }
  return StoreBigEndian64(Substitute(kInverseSubstitution, data, working_key));
}

CipherBlock StaEncrypt(const StaKey& key, const DataBlock& block) {
  std::uint64_t data = LoadBigEndian64(block);
  std::uint64_t working_key = std::rotr(LoadBigEndian64(key), kRounds);
  for (int round = 0; round < kRounds; ++round) {
    working_key = std::rotl(working_key, 1);
    data = Permute(kForwardPermutation, Substitute(kForwardSubstitution, data, working_key));
  }
  return StoreBigEndian64(data);
}

}  // namespace ardvane::crypto

/*
 * Round-trips a key change request. Each field set from KeyChangeDataFields is encoded as a
 * management-class token under the old key and decoded again. Collect then rebuilds the new key,
 * KEN, KRN, key type, TI, rollover flag and supply group code from the decoded data blocks. The
 * order of the blocks matters, because a flag in the KCT1 block decides how the KCT3 block is
 * read.
 */
#include "crypto/key_change_set.h"

#include <gtest/gtest.h>

#include <vector>

#include "crypto/token_codec.h"
#include "crypto/token_text.h"
#include "random_bytes.h"

namespace ardvane::crypto {
namespace {

// What a meter collects from a decoded key change set, read as the meter
// reads the tokens.
struct CollectedKeyChange {
  std::vector<int> subclasses;
  std::string new_key_hex;
  int ken = 0;
  int krn = 0;
  int key_type = 0;
  int ti = 0;
  bool rollover = false;
  bool sgc_in_kct3 = false;
  std::uint32_t sgc = 0;
};

// Bytes 2 to 5 of each key-carrying block are one part of the key. KCT1 packs KRN in the high
// nibble of byte 1, rollover in bit 3, the SGC-in-KCT3 flag in bit 2 and the key type in the low
// two bits. KEN is split into a high nibble from KCT1 and a low nibble from KCT2, so A and 5 give
// 0xA5.
CollectedKeyChange Collect(const std::vector<DataBlock>& blocks, bool misty1) {
  CollectedKeyChange result;
  std::array<std::array<std::uint8_t, 4>, 4> parts{};
  std::array<std::uint32_t, 3> s{};
  std::uint32_t kct4_nibble = 0;
  std::uint32_t kct4_byte = 0;
  for (const DataBlock& d : blocks) {
    const int subclass = Subclass(d);
    result.subclasses.push_back(subclass);
    const std::array<std::uint8_t, 4> part = {d[2], d[3], d[4], d[5]};
    if (subclass == kKct1Subclass) {
      result.ken |= Rnd(d) << 4;
      result.krn = d[1] >> 4;
      result.rollover = d[1] & 0x08;
      result.sgc_in_kct3 = d[1] & 0x04;
      result.key_type = d[1] & 0x03;
      parts[0] = part;
    } else if (subclass == kKct2Subclass) {
      result.ken |= Rnd(d);
      result.ti = d[1];
      parts[1] = part;
    } else if (subclass == kKct3Subclass && result.sgc_in_kct3) {
      s = {static_cast<std::uint32_t>(Rnd(d) << 4 | d[1] >> 4),
           static_cast<std::uint32_t>((d[1] & 0xF) << 4 | d[2] >> 4),
           static_cast<std::uint32_t>((d[2] & 0xF) << 4 | d[3] >> 4)};
    } else if (subclass == kKct3Subclass) {
      s[0] = Rnd(d);
      s[1] = d[1];
      parts[2] = part;
    } else if (subclass == kKct4Subclass) {
      kct4_nibble = Rnd(d);
      kct4_byte = d[1];
      parts[3] = part;
    }
  }
  // MISTY1 keys are 16 bytes taken from the blocks in KCT1, KCT3, KCT4, KCT2 order. STA keys are 8
  // bytes from KCT1 and KCT2.
  const std::vector<int> order = misty1 ? std::vector<int>{0, 2, 3, 1} : std::vector<int>{0, 1};
  for (const int index : order) result.new_key_hex += BytesToHexText(parts[index]);
  if (misty1) {
    // The MISTY1 SGC places KCT4's nibble and byte above KCT3's nibble and byte. For example,
    // 0xABCDEF comes from A, BC, D and EF.
    result.sgc = kct4_nibble << 20 | kct4_byte << 12 | s[0] << 8 | s[1];
  } else if (result.sgc_in_kct3) {
    result.sgc = s[0] << 16 | s[1] << 8 | s[2];
  }
  return result;
}

struct SetCase {
  EncryptionAlgorithm algorithm;
  std::optional<std::uint32_t> sgc;
  bool rollover;
  std::vector<int> subclasses;
};

TEST(KeyChangeSetTest, DecodedSetGivesTheMeterTheRequestedValues) {
  // Each algorithm is tried with and without an SGC. A MISTY1 set has four blocks either way,
  // while STA adds a third block only for an SGC.
  const SetCase cases[] = {
      {EncryptionAlgorithm::kSta, std::nullopt, false, {3, 4}},
      {EncryptionAlgorithm::kSta, 123456, true, {3, 4, 8}},
      {EncryptionAlgorithm::kMisty1, 0xABCDEF, true, {3, 4, 8, 9}},
      {EncryptionAlgorithm::kMisty1, std::nullopt, false, {3, 4, 8, 9}},
  };
  for (const SetCase& c : cases) {
    DecoderKey old_key;
    old_key.algorithm = c.algorithm;
    old_key.bytes = RandomBytes<16>();
    KeyChangeRequest request;
    request.new_key.algorithm = c.algorithm;
    // The keys are random, so each run checks a different pair. The expectations depend only on
    // the request fields.
    request.new_key.bytes = RandomBytes<16>();
    request.key_expiry_number = 0xA5;
    request.key_revision_number = 3;
    request.key_type = 2;
    request.tariff_index = 5;
    request.supply_group_code = c.sgc;
    request.rollover = c.rollover;

    std::vector<DataBlock> blocks;
    for (const DataFields& fields : KeyChangeDataFields(request)) {
      const auto token =
          DecodeTokenText(EncodeTokenText(kManagementClass, fields, old_key), old_key);
      // A token that fails to decode, or whose CRC fails, stops this case.
      ASSERT_TRUE(token.has_value() && token->crc_ok);
      blocks.push_back(token->data_block);
    }
    const bool misty1 = c.algorithm == EncryptionAlgorithm::kMisty1;
    const CollectedKeyChange collected = Collect(blocks, misty1);
    EXPECT_EQ(collected.subclasses, c.subclasses);
    EXPECT_EQ(collected.new_key_hex,
              BytesToHexText(std::span(request.new_key.bytes).first(misty1 ? 16 : 8)));
    EXPECT_EQ(collected.ken, 0xA5);
    EXPECT_EQ(collected.krn, 3);
    EXPECT_EQ(collected.key_type, 2);
    EXPECT_EQ(collected.ti, 5);
    EXPECT_EQ(collected.rollover, c.rollover);
    EXPECT_EQ(collected.sgc_in_kct3, !misty1 && c.sgc.has_value());
    // Without an SGC, Collect's value stays 0.
    EXPECT_EQ(collected.sgc, c.sgc.value_or(0));
  }
}

}  // namespace
}  // namespace ardvane::crypto

/*
 * Builds the D0-D5 fields, before encryption, of a key change token set from a KeyChangeRequest.
 * KCT1 and KCT2 always come first. STA adds a KCT3 carrying the supply group code only when a code
 * is given, while MISTY1 always adds a KCT3 and a KCT4 that split the code and carry the middle
 * eight key bytes.
 */
#include "crypto/key_change_set.h"

#include <cstddef>

namespace ardvane::crypto {

namespace {

constexpr std::uint8_t kRolloverBit = 0x08;
constexpr std::uint8_t kSgcInKct3Bit = 0x04;

// One key change token: subclass and a nibble in D0, a byte in D1, and the
// four key bytes starting at `key_offset` in D2-D5.
DataFields KeyChangeFields(int subclass, unsigned nibble, unsigned byte, const DecoderKey& key,
                           std::size_t key_offset) {
  DataFields fields{};
  // The subclass goes in the high nibble and the masked nibble in the low one; for example, KCT1
  // with KEN 0xA7 gives D0 0x3A.
  fields[0] = static_cast<std::uint8_t>((subclass << 4) | (nibble & 0x0F));
  fields[1] = static_cast<std::uint8_t>(byte);
  for (std::size_t k = 0; k < 4; ++k) fields[2 + k] = key.bytes[key_offset + k];
  return fields;
}

// KCT3 carrying a 24-bit supply group code in the 24 bits after its subclass.
DataFields SupplyGroupCodeFields(std::uint32_t code) {
  DataFields fields{};
  // For example, code 0x123456 gives D0-D3 as 0x81 0x23 0x45 0x60, with D4 and D5 left zero.
  fields[0] = static_cast<std::uint8_t>((kKct3Subclass << 4) | ((code >> 20) & 0x0F));
  fields[1] = static_cast<std::uint8_t>(code >> 12);
  fields[2] = static_cast<std::uint8_t>(code >> 4);
  fields[3] = static_cast<std::uint8_t>((code & 0x0F) << 4);
  return fields;
}

}  // namespace

std::vector<DataFields> KeyChangeDataFields(const KeyChangeRequest& request) {
  const DecoderKey& key = request.new_key;
  const bool sta = key.algorithm == EncryptionAlgorithm::kSta;
  const bool sgc_in_kct3 = sta && request.supply_group_code.has_value();
  // For example, KRN 2 with rollover, key type 1 and no code in KCT3 gives a control byte of 0x29.
  const unsigned control = ((request.key_revision_number & 0x0F) << 4) |
                           (request.rollover ? kRolloverBit : 0) |
                           (sgc_in_kct3 ? kSgcInKct3Bit : 0) | (request.key_type & 0x03);
  const unsigned ken = request.key_expiry_number;
  std::vector<DataFields> set = {
      KeyChangeFields(kKct1Subclass, ken >> 4, control, key, 0),
      KeyChangeFields(kKct2Subclass, ken & 0x0F, request.tariff_index, key, sta ? 4 : 12),
  };
  if (sgc_in_kct3) {
    set.push_back(SupplyGroupCodeFields(*request.supply_group_code));
  } else if (!sta) {
    const std::uint32_t code = request.supply_group_code.value_or(0);
    // The casts keep bits 11-8 and 7-0 of the code here and bits 23-20 and 19-12 below; for
    // example, code 0x123456 gives KCT3 nibble 4 and byte 0x56, and KCT4 nibble 1 and byte 0x23.
    set.push_back(KeyChangeFields(kKct3Subclass, code >> 8, code, key, 4));
    set.push_back(KeyChangeFields(kKct4Subclass, code >> 20, code >> 12, key, 8));
  }
  return set;
}

}  // namespace ardvane::crypto

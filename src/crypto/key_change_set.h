#ifndef ARDVANE_CRYPTO_KEY_CHANGE_SET_H_
#define ARDVANE_CRYPTO_KEY_CHANGE_SET_H_

#include <cstdint>
#include <optional>
#include <vector>

#include "crypto/decoder_key.h"
#include "crypto/token_block.h"

namespace ardvane::crypto {

// Class 2 subclasses of the key change tokens KCT1 to KCT4.
inline constexpr int kKct1Subclass = 3;
inline constexpr int kKct2Subclass = 4;
inline constexpr int kKct3Subclass = 8;
inline constexpr int kKct4Subclass = 9;

// A class 2 subclass of a key change token; every other one is a management function's.
constexpr bool IsKeyChangeSubclass(int subclass) {
  return subclass == kKct1Subclass || subclass == kKct2Subclass || subclass == kKct3Subclass ||
         subclass == kKct4Subclass;
}

// What a key change token set gives the meter. Every number is masked to the
// width of its field.
struct KeyChangeRequest {
  // The new key; its algorithm decides the set.
  DecoderKey new_key;
  std::uint8_t key_expiry_number = 0;    // KEN, 8 bits: upper nibble in KCT1, lower in KCT2
  std::uint8_t key_revision_number = 0;  // KRN, 4 bits
  std::uint8_t key_type = 0;             // 2 bits
  std::uint8_t tariff_index = 0;         // TI, 8 bits
  // 24 bits. STA: when present a third token KCT3 carries it. MISTY1: always
  // carried, in KCT3 (bits 11-0) and KCT4 (bits 23-12); absent means 0.
  std::optional<std::uint32_t> supply_group_code;
  bool rollover = false;
};

// D0-D5 of the set's class 2 tokens, KCT1 first: KCT1 and KCT2 for STA, plus
// KCT3 with a supply group code; KCT1 to KCT4 for MISTY1. The new key is laid
// out as the meter assembles it: STA KCT1 then KCT2; MISTY1 KCT1, KCT3, KCT4,
// KCT2, four bytes each.
std::vector<DataFields> KeyChangeDataFields(const KeyChangeRequest& request);

}  // namespace ardvane::crypto

#endif  // ARDVANE_CRYPTO_KEY_CHANGE_SET_H_

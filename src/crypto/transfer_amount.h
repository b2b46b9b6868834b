#ifndef ARDVANE_CRYPTO_TRANSFER_AMOUNT_H_
#define ARDVANE_CRYPTO_TRANSFER_AMOUNT_H_

#include <cstdint>
#include <optional>
#include <string>

namespace ardvane::crypto {

// Decodes a transfer amount field into the decimal text of the amount it
// stands for (m * 10^e plus the offset of e, in the meter's credit unit).
// currency false: the 16-bit form, exponent in bits 15-14; bits above 15 are
// ignored. currency true: the 20-bit form of currency transfers, exponent in
// bits 18-14, bit 19 (the sign) and bits above ignored. Exponents up to 10 give
// the exact integer; larger ones 15 significant digits, in exponent form from
// 10^15 on.
std::string DecodeTransferAmount(std::uint32_t encoded, bool currency);

// Inverse of DecodeTransferAmount: the field (bit 19 clear) whose decoded text
// is the decimal text of `amount`, or nullopt when no field decodes to exactly
// that amount.
std::optional<std::uint32_t> EncodeTransferAmount(std::uint64_t amount, bool currency);

// The amounts next to `amount` that a field carries exactly: the largest below it and the
// smallest above it, each missing past its end of the range.
struct NearestTransferAmounts {
  std::optional<std::uint64_t> below;
  std::optional<std::uint64_t> above;
};
NearestTransferAmounts NearestEncodableAmounts(std::uint64_t amount, bool currency);

// The `bit_count` low bits of `value` as "0" and "1", most significant first.
std::string BitsToText(std::uint32_t value, int bit_count);

}  // namespace ardvane::crypto

#endif  // ARDVANE_CRYPTO_TRANSFER_AMOUNT_H_

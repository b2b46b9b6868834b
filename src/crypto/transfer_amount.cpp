#include "crypto/transfer_amount.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>

namespace ardvane::crypto {

namespace {

constexpr std::uint32_t kMantissaMask = 0x3FFF;
constexpr int kExponentShift = 14;
constexpr std::uint32_t kUnitExponentMask = 0x3;
constexpr std::uint32_t kCurrencyExponentMask = 0x1F;
constexpr std::uint64_t kMantissaSpan = 16384;
// Above this exponent no 20-bit amount decodes to an exact integer text.
constexpr int kLargestExactExponent = 11;

int MaxExponent(bool currency) {
  return static_cast<int>(currency ? kCurrencyExponentMask : kUnitExponentMask);
}

// offset(e) = 16384 * (10^0 + ... + 10^(e-1)) and 10^e, exact for e <= 12.
struct ExponentStep {
  std::uint64_t offset = 0;
  std::uint64_t scale = 1;
};

// The 20-bit form with an exponent: 10^e rounded to single precision, times
// the mantissa and plus the offset in extended precision, as text of 15
// significant digits.
std::string DecodeScaledCurrency(std::uint32_t mantissa, int exponent) {
  long double offset = 0;
  long double power = 1;
  for (int i = 0; i < exponent; ++i, power *= 10) offset += kMantissaSpan * power;
  const auto scale = static_cast<float>(power);
  const long double value = static_cast<long double>(mantissa) * scale + offset;
  std::array<char, 64> text{};
  const auto result =
      std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::general, 15);
  return std::string(text.data(), result.ptr);
}

// The exponent whose range holds amount, up to max_exponent, and its step in *step.
int ExponentOf(std::uint64_t amount, int max_exponent, ExponentStep* step) {
  int exponent = 0;
  while (exponent < max_exponent && amount >= step->offset + kMantissaSpan * step->scale) {
    step->offset += kMantissaSpan * step->scale;
    step->scale *= 10;
    ++exponent;
  }
  return exponent;
}

}  // namespace

std::string DecodeTransferAmount(std::uint32_t encoded, bool currency) {
  const std::uint32_t mantissa = encoded & kMantissaMask;
  const int exponent = static_cast<int>((encoded >> kExponentShift) &
                                        (currency ? kCurrencyExponentMask : kUnitExponentMask));
  if (currency && exponent > 0) return DecodeScaledCurrency(mantissa, exponent);
  ExponentStep step;
  for (int i = 0; i < exponent; ++i) {
    step.offset += kMantissaSpan * step.scale;
    step.scale *= 10;
  }
  return std::to_string(mantissa * step.scale + step.offset);
}

std::optional<std::uint32_t> EncodeTransferAmount(std::uint64_t amount, bool currency) {
  const int max_exponent = std::min(MaxExponent(currency), kLargestExactExponent);
  ExponentStep step;
  const int exponent = ExponentOf(amount, max_exponent, &step);
  const std::uint64_t above_offset = amount - step.offset;
  if (above_offset % step.scale != 0 || above_offset / step.scale >= kMantissaSpan) {
    return std::nullopt;
  }
  const auto encoded =
      static_cast<std::uint32_t>((exponent << kExponentShift) | (above_offset / step.scale));
  // Exponent 11 decodes through a rounded power of ten: keep only exact fields.
  if (DecodeTransferAmount(encoded, currency) != std::to_string(amount)) return std::nullopt;
  return encoded;
}

NearestTransferAmounts NearestEncodableAmounts(std::uint64_t amount, bool currency) {
  const int max_exponent = std::min(MaxExponent(currency), kLargestExactExponent);
  ExponentStep step;
  const int exponent = ExponentOf(amount, max_exponent, &step);
  const std::uint64_t mantissa = std::min((amount - step.offset) / step.scale, kMantissaSpan - 1);
  const std::uint64_t lower = step.offset + mantissa * step.scale;
  // The step above the largest mantissa is the first amount of the next exponent, if any.
  const bool has_above = mantissa + 1 < kMantissaSpan || exponent < max_exponent;
  NearestTransferAmounts nearest;
  // Exponent 11 decodes through a rounded power of ten: keep only exact amounts.
  const auto exact = [currency](std::uint64_t candidate) -> std::optional<std::uint64_t> {
    if (!EncodeTransferAmount(candidate, currency)) return std::nullopt;
    return candidate;
  };
  if (lower < amount) nearest.below = exact(lower);
  if (has_above) nearest.above = exact(lower + step.scale);
  return nearest;
}

std::string BitsToText(std::uint32_t value, int bit_count) {
  std::string text(static_cast<std::size_t>(bit_count > 0 ? bit_count : 0), '0');
  for (auto digit = text.rbegin(); digit != text.rend(); ++digit, value >>= 1) {
    if (value & 1) *digit = '1';
  }
  return text;
}

}  // namespace ardvane::crypto

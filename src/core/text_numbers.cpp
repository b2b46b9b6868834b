/*
 * Converts between text and 32-bit integers. The decimal and hexadecimal parsers return nullopt on
 * bad input, and the OrThrow wrappers turn that into a ConversionError. The file also computes a
 * Luhn check digit, formats upper-case hexadecimal and compares or upper-cases ASCII text.
 */
#include "core/text_numbers.h"

#include <cctype>
#include <cstdio>
#include <limits>

#include "core/conversion_error.h"

namespace ardvane {

std::optional<std::int32_t> ParseDecimal(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // This length cap is an early cut; the per-digit check below also bounds the 64-bit accumulator.
  if (text.empty() || text.size() > 20) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // Allows 2147483648 so that "-2147483648" converts. The range check after the sign then
    // rejects "+2147483648".
    if (value > static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1) {
      return std::nullopt;
    }
  }
  if (negative) value = -value;
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(value);
}

std::optional<std::int32_t> ParseHex(std::string_view text) {
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
  } else if (!text.empty() && text[0] == '$') {
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    int digit = std::isdigit(static_cast<unsigned char>(c))
                    ? c - '0'
                    : std::toupper(static_cast<unsigned char>(c)) - 'A' + 10;
    value = value * 16 + static_cast<std::uint64_t>(digit);
    // Checking after each digit keeps the value within 0xFFFFFFFF, so nine digits fail before any
    // wrap.
    if (value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  }
  // "FFFFFFFF" reads as -1, and "80000000" reads as INT32_MIN.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

void ThrowNotAnInteger(std::string_view text) {
  throw ConversionError("'" + std::string(text) + "' is not a valid integer value");
}

std::int32_t DecimalOrThrow(std::string_view text) {
  auto value = ParseDecimal(text);
  if (!value) ThrowNotAnInteger(text);
  return *value;
}

std::int32_t HexOrThrow(std::string_view text) {
  auto value = ParseHex(text);
  if (!value) ThrowNotAnInteger(text);
  return *value;
}

int LuhnCheckDigit(std::string_view digits) {
  int sum = 0;
  // The rightmost given digit is doubled because the check digit will sit to its right. Example:
  // "7992739871" sums to 67, which gives 3.
  bool doubled = true;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it, doubled = !doubled) {
    int digit = *it - '0';
    if (doubled) digit = digit * 2 > 9 ? digit * 2 - 9 : digit * 2;
    sum += digit;
  }
  // The outer % 10 turns a sum that is already a multiple of 10 into 0 rather than 10.
  return (10 - sum % 10) % 10;
}

std::string ToHex(std::uint32_t value, int digits) {
  char buffer[16];
  // Example: ToHex(255, 4) gives "00FF".
  std::snprintf(buffer, sizeof buffer, "%0*X", digits, value);
  return buffer;
}

std::string ToUpper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  // Texts of different lengths cannot match, so no characters are compared.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace ardvane

#ifndef ARDVANE_CORE_TEXT_NUMBERS_H_
#define ARDVANE_CORE_TEXT_NUMBERS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ardvane {

// Numbers read from and written as text, the way settings, registers and fields hold them.

// A signed decimal integer that fits 32 bits ("-12", "+7", "0042"); an empty text, spaces or
// any other character do not convert.
std::optional<std::int32_t> ParseDecimal(std::string_view text);

// Hexadecimal digits, either case, of a value that fits 32 bits unsigned (read as signed, as
// the meter's integers are). An optional "0x"/"$" prefix is accepted.
std::optional<std::int32_t> ParseHex(std::string_view text);

// As above, throwing ConversionError("'TEXT' is not a valid integer value") on failure.
std::int32_t DecimalOrThrow(std::string_view text);
std::int32_t HexOrThrow(std::string_view text);

// Throws the ConversionError of a text that is not a number.
[[noreturn]] void ThrowNotAnInteger(std::string_view text);

// The Luhn (mod 10) check digit of decimal digits: from the rightmost, every second digit
// doubled (less 9 when above 9), all summed, and the digit that makes the sum a multiple of 10.
int LuhnCheckDigit(std::string_view digits);

// Upper-case hexadecimal, zero-filled to at least `digits` characters.
std::string ToHex(std::uint32_t value, int digits);

// Upper-cases ASCII letters.
std::string ToUpper(std::string_view text);

// Compares ASCII texts without regard to letter case.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace ardvane

#endif  // ARDVANE_CORE_TEXT_NUMBERS_H_

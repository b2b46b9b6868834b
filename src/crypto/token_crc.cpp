/*
 * Computes the token CRC: a bitwise CRC-16 over the reflected polynomial, byte-swapped by
 * TokenCrc16 so it compares with D6-D7 read as a big-endian pair. BlockCrc builds the message from
 * the class, D0-D5 and an optional marker byte; CheckTokenCrc compares against it and
 * SealDataBlock writes it.
 */
#include "crypto/token_crc.h"

#include <array>
#include <cstddef>

namespace ardvane::crypto {

namespace {

constexpr std::uint16_t kReflectedPolynomial = 0xA001;
constexpr std::uint8_t kCurrencyMarker = 0x01;

// TokenCrc16 of the class byte, D0-D5 and, for currency transfers, 0x01.
std::uint16_t BlockCrc(std::span<const std::uint8_t, 8> block, int token_class,
                       bool currency_token_flag) {
  std::array<std::uint8_t, 8> message{};
  message[0] = static_cast<std::uint8_t>(token_class);
  for (std::size_t k = 0; k < 6; ++k) message[k + 1] = block[k];
  message[7] = kCurrencyMarker;
  // The marker is always stored but only inside the span when the flag is set, so the message is 7
  // or 8 bytes long.
  return TokenCrc16(std::span(message).first(currency_token_flag ? 8 : 7));
}

}  // namespace

std::uint16_t Crc16Update(std::uint8_t byte, std::uint16_t crc) {
  crc ^= byte;
  for (int bit = 0; bit < 8; ++bit) {
    crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ kReflectedPolynomial)
                    : static_cast<std::uint16_t>(crc >> 1);
  }
  return crc;
}

std::uint16_t TokenCrc16(std::span<const std::uint8_t> bytes) {
  std::uint16_t crc = kCrc16Initial;
  for (const std::uint8_t byte : bytes) crc = Crc16Update(byte, crc);
  return static_cast<std::uint16_t>((crc >> 8) | (crc << 8));
}

bool CheckTokenCrc(const DataBlock& block, int token_class, bool currency_token_flag) {
  return BlockCrc(block, token_class, currency_token_flag) == ((block[6] << 8) | block[7]);
}

DataBlock SealDataBlock(const DataFields& fields, int token_class) {
  DataBlock block{};
  for (std::size_t k = 0; k < fields.size(); ++k) block[k] = fields[k];
  // Subclass reads the block after D0-D5 are copied in, so the currency flag comes from the new
  // fields.
  const std::uint16_t crc =
      BlockCrc(block, token_class, IsCurrencyTransfer(token_class, Subclass(block)));
  block[6] = static_cast<std::uint8_t>(crc >> 8);
  block[7] = static_cast<std::uint8_t>(crc);
  return block;
}

}  // namespace ardvane::crypto

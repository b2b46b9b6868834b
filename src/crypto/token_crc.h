#ifndef ARDVANE_CRYPTO_TOKEN_CRC_H_
#define ARDVANE_CRYPTO_TOKEN_CRC_H_

#include <cstdint>
#include <span>

#include "crypto/token_block.h"

namespace ardvane::crypto {

// Initial value of a running token CRC.
inline constexpr std::uint16_t kCrc16Initial = 0xFFFF;

// Updates a running CRC-16/MODBUS (reflected polynomial 0xA001) by one byte.
std::uint16_t Crc16Update(std::uint8_t byte, std::uint16_t crc);

// CRC-16/MODBUS of `bytes` (initial 0xFFFF, no final XOR) with its two bytes
// exchanged, so that it compares with D6 * 256 + D7.
std::uint16_t TokenCrc16(std::span<const std::uint8_t> bytes);

// True when D6-D7 hold the CRC of the message: the class as one byte, D0-D5,
// and a byte 0x01 when `currency_token_flag` is set.
bool CheckTokenCrc(const DataBlock& block, int token_class, bool currency_token_flag);

// Inverse of CheckTokenCrc: the data block of D0-D5 with the CRC in D6-D7. The
// currency flag follows from the class and subclass (IsCurrencyTransfer).
DataBlock SealDataBlock(const DataFields& fields, int token_class);

}  // namespace ardvane::crypto

#endif  // ARDVANE_CRYPTO_TOKEN_CRC_H_

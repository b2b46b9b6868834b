/*
 * Implements decode. It reads the algorithm, the key and the DRN width, checks each operand's form
 * and decodes it, and prints one JSON line per token only after every token has decoded. Each line
 * lays out the block's fields and its CRC result. A readable amount is added for transfers and
 * management subclasses 0, 6 and 7, and test subclasses 0 and 1 also get the 24-bit control field,
 * whose offset depends on the DRN width.
 */
#include "tools/token/decode_command.h"

#include <cctype>
#include <cstdio>
#include <string>

#include "crypto/token_codec.h"
#include "crypto/token_text.h"
#include "crypto/transfer_amount.h"
#include "tools/token/command_line.h"
#include "tools/token/control_field.h"
#include "tools/token/usage_error.h"

namespace ardvane::tools {

namespace {

using crypto::DataBlock;
using crypto::DecodedToken;

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// 20 digits, or 24 characters with a space after each group of four digits.
bool IsTokenForm(std::string_view text) {
  if (text.size() == crypto::kTokenDigitCount) {
    for (const char c : text) {
      if (!IsDigit(c)) return false;
    }
    return true;
  }
  if (text.size() != 24) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Indexes 4, 9, 14 and 19 (i % 5 == 4) must be spaces and every other character a digit.
    if (i % 5 == 4 ? text[i] != ' ' : !IsDigit(text[i])) return false;
  }
  return true;
}

std::string HexDigits(std::uint32_t value, int width) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", width, value);
  return text;
}

// The decoded amount, for the token kinds that carry one; empty otherwise.
std::string AmountText(const DecodedToken& token) {
  const DataBlock& block = token.data_block;
  const int subclass = crypto::Subclass(block);
  if (token.token_class == crypto::kTransferClass) {
    // For a currency transfer the Rnd nibble supplies bits 16 and up of the amount field, above
    // the 16-bit raw amount. MakeCredit splits the field the same way.
    const std::uint32_t field =
        (token.currency ? static_cast<std::uint32_t>(crypto::Rnd(block)) << 16 : 0) |
        crypto::RawAmount(block);
    return crypto::DecodeTransferAmount(field, token.currency);
  }
  if (token.token_class == crypto::kManagementClass &&
      (subclass == 0 || subclass == 6 || subclass == 7)) {
    return crypto::DecodeTransferAmount(crypto::RawAmount(block), false);
  }
  return {};
}

std::string JsonLine(std::string_view text, const DecodedToken& token, int drn_digits) {
  const DataBlock& block = token.data_block;
  // The token text is inserted unescaped; IsTokenForm lets through only digits and spaces, so no
  // quote or backslash can reach it.
  std::string json = "{\"token\":\"" + std::string(text) + "\"";
  json += ",\"class\":" + std::to_string(token.token_class);
  json += ",\"subclass\":" + std::to_string(crypto::Subclass(block));
  json += ",\"rnd\":" + std::to_string(crypto::Rnd(block));
  json += ",\"tid\":\"" + HexDigits(crypto::TokenId(block), 6) + "\"";
  json += ",\"amount_raw\":" + std::to_string(crypto::RawAmount(block));
  // A failed CRC is reported, not refused, so every well-formed token gets a line.
  json += std::string(",\"crc_ok\":") + (token.crc_ok ? "true" : "false");
  json += ",\"data_block\":\"" + crypto::BytesToHexText(block) + "\"";
  if (const std::string amount = AmountText(token); !amount.empty()) {
    json += ",\"amount\":\"" + amount + "\"";
  }
  if (token.token_class == crypto::kTestClass && crypto::Subclass(block) <= 1) {
    const std::size_t first = ControlFieldOffset(drn_digits);
    // The three bytes are read high byte first. With an 11-digit DRN they are D2, D3 and D4.
    const std::uint32_t control = (std::uint32_t{block[first]} << 16) |
                                  (std::uint32_t{block[first + 1]} << 8) | block[first + 2];
    json += ",\"control\":\"" + HexDigits(control, 6) + "\"";
  }
  return json + "}";
}

}  // namespace

std::string Decode(const CommandLine& command_line) {
  const crypto::DecoderKey key = command_line.Key("key", command_line.Algorithm());
  const int drn_digits = command_line.DrnDigits();
  const std::vector<std::string>& texts = command_line.Operands();
  if (texts.empty()) throw UsageError("no token given");
  std::vector<DecodedToken> tokens;
  for (const std::string& text : texts) {
    // A wrong form and a failed decode give the same message.
    const auto token = IsTokenForm(text) ? crypto::DecodeTokenText(text, key) : std::nullopt;
    if (!token) {
      throw UsageError("token " + std::to_string(tokens.size() + 1) +
                       " is neither 20 digits nor 24 characters grouped by four");
    }
    tokens.push_back(*token);
  }
  // Output is built only after all tokens decode, so one bad token yields no lines at all.
  std::string lines;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    lines += JsonLine(texts[i], tokens[i], drn_digits) + "\n";
  }
  return lines;
}

}  // namespace ardvane::tools

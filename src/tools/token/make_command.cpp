/*
 * Builds the make subcommands. Each reads its options through CommandLine, packs data fields D0 to
 * D5 and encodes them to token text with a trailing newline. Credit and management tokens share
 * one field layout. A credit amount may be given raw, or as a value that EncodeTransferAmount must
 * carry exactly; otherwise the nearest encodable amounts are named. A key change request gives one
 * token per field set from KeyChangeDataFields, each encrypted under the old key. Test tokens put
 * a 24-bit control field at the DRN-dependent offset and use a default-constructed key.
 */
#include "tools/token/make_command.h"

#include <chrono>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "crypto/key_change_set.h"
#include "crypto/token_codec.h"
#include "crypto/token_text.h"
#include "crypto/transfer_amount.h"
#include "tools/token/command_line.h"
#include "tools/token/control_field.h"
#include "tools/token/usage_error.h"

namespace ardvane::tools {

namespace {

using crypto::DataFields;
using crypto::DecoderKey;

constexpr std::uint64_t kMaxNibble = 0xF;
constexpr std::uint64_t kMaxWord = 0xFFFF;

std::chrono::sys_seconds Now() {
  // The clock is floored to whole seconds to fit sys_seconds.
  return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
}

DecoderKey KeyOption(const CommandLine& command_line) {
  return command_line.Key("key", command_line.Algorithm());
}

// D0-D5 of a credit or management token.
DataFields TransferFields(std::uint64_t subclass, std::uint64_t rnd, std::uint64_t tid,
                          std::uint64_t raw_amount) {
  // D0 holds the subclass in its high nibble and rnd in its low nibble; subclass 1 with rnd 5
  // gives 0x15. D1 to D3 hold the identifier high byte first, and D4 and D5 hold the amount. Each
  // cast keeps the low 8 bits.
  return {static_cast<std::uint8_t>((subclass << 4) | rnd),
          static_cast<std::uint8_t>(tid >> 16),
          static_cast<std::uint8_t>(tid >> 8),
          static_cast<std::uint8_t>(tid),
          static_cast<std::uint8_t>(raw_amount >> 8),
          static_cast<std::uint8_t>(raw_amount)};
}

// An amount in tenths with the unit's value beside it: "125 (12.5 units)".
std::string AmountText(std::uint64_t tenths) {
  return std::to_string(tenths) + " (" + std::to_string(tenths / 10) + "." +
         std::to_string(tenths % 10) + " units)";
}

std::string AmountRefusal(std::uint64_t amount, bool currency) {
  const crypto::NearestTransferAmounts nearest = crypto::NearestEncodableAmounts(amount, currency);
  std::string text = "--amount " + AmountText(amount) + " cannot be carried exactly";
  // Both neighbours are named when they exist; a lone lower one is "the largest", and a lone upper
  // one is "the nearest".
  if (nearest.below && nearest.above) {
    text +=
        "; the nearest are " + AmountText(*nearest.below) + " and " + AmountText(*nearest.above);
  } else if (nearest.below) {
    text += "; the largest is " + AmountText(*nearest.below);
  } else if (nearest.above) {
    text += "; the nearest is " + AmountText(*nearest.above);
  }
  return text;
}

}  // namespace

std::string MakeCredit(const CommandLine& command_line) {
  const DecoderKey key = KeyOption(command_line);
  const std::uint64_t subclass = command_line.Decimal("subclass", kMaxNibble);
  const std::uint64_t tid = command_line.TokenIdentifier(Now());
  const bool currency =
      crypto::IsCurrencyTransfer(crypto::kTransferClass, static_cast<int>(subclass));
  std::optional<std::uint64_t> rnd = command_line.OptionalDecimal("rnd", kMaxNibble);
  std::uint64_t raw_amount = 0;
  // When --amount-raw is present it is used as the 16-bit field directly, and --amount is not
  // read.
  if (command_line.Has("amount-raw")) {
    raw_amount = command_line.Decimal("amount-raw", kMaxWord);
  } else {
    const std::uint64_t amount =
        command_line.Decimal("amount", std::numeric_limits<std::uint64_t>::max());
    const auto field = crypto::EncodeTransferAmount(amount, currency);
    if (!field) throw UsageError(AmountRefusal(amount, currency));
    // A currency amount fills rnd from its upper bits, so an explicit --rnd cannot also be used.
    // This check runs only after encoding succeeds.
    if (currency && rnd) throw UsageError("--rnd goes with --amount-raw on currency subclasses");
    raw_amount = *field & kMaxWord;
    // For example, the field 0x31234 gives raw amount 0x1234 and rnd 3.
    if (currency) rnd = *field >> 16;
  }
  return crypto::EncodeTokenText(crypto::kTransferClass,
                                 TransferFields(subclass, rnd.value_or(0), tid, raw_amount), key) +
         "\n";
}

std::string MakeManagement(const CommandLine& command_line) {
  const DecoderKey key = KeyOption(command_line);
  const std::uint64_t subclass = command_line.Decimal("subclass", kMaxNibble);
  if (subclass == crypto::kKct1Subclass || subclass == crypto::kKct2Subclass ||
      subclass == crypto::kKct3Subclass || subclass == crypto::kKct4Subclass) {
    // Key change subclasses are refused here; those tokens are built only by MakeKeyChange.
    throw UsageError("subclasses 3, 4, 8 and 9 are key change tokens: use make keychange");
  }
  const std::uint64_t tid = command_line.TokenIdentifier(Now());
  const std::uint64_t value = command_line.Decimal("value-raw", kMaxWord);
  const std::uint64_t rnd = command_line.OptionalDecimal("rnd", kMaxNibble).value_or(0);
  return crypto::EncodeTokenText(crypto::kManagementClass,
                                 TransferFields(subclass, rnd, tid, value), key) +
         "\n";
}

std::string MakeKeyChange(const CommandLine& command_line) {
  const crypto::EncryptionAlgorithm algorithm = command_line.Algorithm();
  const DecoderKey old_key = command_line.Key("key", algorithm);
  crypto::KeyChangeRequest request;
  request.new_key = command_line.Key("new-key", algorithm);
  // --ken takes up to two hex digits and fits a byte; --key-type runs from 0 to 3 and --ti to 255.
  request.key_expiry_number = static_cast<std::uint8_t>(command_line.Hex("ken", 2));
  request.key_revision_number = static_cast<std::uint8_t>(command_line.Decimal("krn", kMaxNibble));
  request.key_type = static_cast<std::uint8_t>(command_line.Decimal("key-type", 3));
  request.tariff_index = static_cast<std::uint8_t>(command_line.Decimal("ti", 0xFF));
  // --sgc is limited to 24 bits; when absent, the request keeps its own default.
  if (const auto sgc = command_line.OptionalDecimal("sgc", 0xFFFFFF)) {
    request.supply_group_code = static_cast<std::uint32_t>(*sgc);
  }
  request.rollover = command_line.Switch("rollover");
  std::string lines;
  for (const DataFields& fields : crypto::KeyChangeDataFields(request)) {
    lines += crypto::EncodeTokenText(crypto::kManagementClass, fields, old_key) + "\n";
  }
  return lines;
}

std::string MakeTest(const CommandLine& command_line) {
  const std::uint64_t control = command_line.Hex("control", 6);
  // Only subclass 0 or 1 is accepted, with 0 as the default; all other bytes stay zero apart from
  // the control field.
  const std::uint64_t subclass = command_line.OptionalDecimal("subclass", 1).value_or(0);
  DataFields fields{};
  fields[0] = static_cast<std::uint8_t>(subclass << 4);
  const std::size_t first = ControlFieldOffset(command_line.DrnDigits());
  fields[first] = static_cast<std::uint8_t>(control >> 16);
  fields[first + 1] = static_cast<std::uint8_t>(control >> 8);
  fields[first + 2] = static_cast<std::uint8_t>(control);
  return crypto::EncodeTokenText(crypto::kTestClass, fields, DecoderKey{}) + "\n";
}

std::string MakeRaw(const CommandLine& command_line) {
  const int token_class = static_cast<int>(command_line.Decimal("class", 3));
  DataFields fields{};
  const std::string& data = command_line.Text("data");
  // The data must be exactly 12 hex characters, two per field.
  if (data.size() != 2 * fields.size() || !crypto::HexTextToBytes(data, fields)) {
    throw UsageError("--data must be 12 hexadecimal digits (D0 to D5)");
  }
  // Test tokens are not encrypted: they need no key.
  const bool needs_key =
      token_class != crypto::kTestClass || command_line.Has("ea") || command_line.Has("key");
  const DecoderKey key = needs_key ? KeyOption(command_line) : DecoderKey{};
  return crypto::EncodeTokenText(token_class, fields, key) + "\n";
}

}  // namespace ardvane::tools

/*
 * Writes each link or token event as one JSON object per line, and std::endl flushes after every
 * record. Record builds the object by appending fields to a string. Text values pass through
 * Quoted, while numbers, booleans and credit go in bare. Optional link fields are left out when
 * empty.
 */
#include "core/trace_writer.h"

#include <cstdio>
#include <cstdlib>

#include "core/text_numbers.h"

namespace ardvane {

namespace {

// text as a JSON string.
std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Only a quote or a backslash gets a backslash prefix; every other printable ASCII byte is
    // copied as is.
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (byte < 0x20 || byte > 0x7E) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04X", byte);
      quoted += escape;
    } else {
      quoted += c;
    }
  }
  return quoted + '"';
}

// Adds ,"name":value (value already JSON).
void Field(std::string& record, const char* name, const std::string& json) {
  record += ",\"";
  record += name;
  record += "\":";
  record += json;
}

}  // namespace

void TraceWriter::OnLinkEvent(const LinkEvent& event) { out_ << Record(event) << std::endl; }

void TraceWriter::OnTokenEvent(const TokenEvent& event) { out_ << Record(event) << std::endl; }

std::string TraceWriter::Record(const LinkEvent& event) {
  // The "t" field always opens the object, so Field's leading comma never comes first.
  std::string record = "{\"t\":" + std::to_string(event.t_ms);
  Field(record, "dir", event.sent ? "\"tx\"" : "\"rx\"");
  Field(record, "hex", Quoted(Hex(event.bytes)));
  Field(record, "text", Quoted(Printable(event.bytes)));
  if (!event.frame.empty()) Field(record, "frame", Quoted(event.frame));
  if (!event.register_id.empty()) Field(record, "register", Quoted(event.register_id));
  if (event.value) Field(record, "value", Quoted(*event.value));
  if (!event.server_status.empty()) Field(record, "server_status", Quoted(event.server_status));
  return record + "}";
}

std::string TraceWriter::Record(const TokenEvent& event) {
  std::string record = "{\"t\":" + std::to_string(event.t_ms);
  Field(record, "token", Quoted(event.token));
  Field(record, "source", Quoted(TokenSourceName(event.source)));
  const TokenDecoding& decoding = event.decoding;
  if (decoding.token_class) Field(record, "class", std::to_string(*decoding.token_class));
  if (decoding.subclass) Field(record, "subclass", std::to_string(*decoding.subclass));
  if (decoding.tid) Field(record, "tid", Quoted(ToHex(*decoding.tid, 6)));
  Field(record, "display", Quoted(event.display));
  Field(record, "token_status", Quoted(event.token_status));
  Field(record, "accepted", event.accepted ? "true" : "false");
  // Credit is held in tenths and goes in unquoted as a decimal number.
  Field(record, "credit", Tenths(event.credit));
  return record + "}";
}

std::string TraceWriter::Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  hex.reserve(bytes.size() * 3);
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    // A space separates the bytes, so bytes 0x0A and 0xFF give "0A FF"; empty input gives an empty
    // string.
    if (!hex.empty()) hex += ' ';
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0x0F];
  }
  return hex;
}

std::string TraceWriter::Printable(std::string_view bytes) {
  std::string text(bytes);
  for (char& c : text) {
    // This works whether char is signed or not: bytes 0x80 and above are either negative or above
    // 0x7E, and both become '.'.
    if (c < 0x20 || c > 0x7E) c = '.';
  }
  return text;
}

std::string TraceWriter::Tenths(std::int32_t tenths) {
  const std::string sign = tenths < 0 ? "-" : "";
  // Widening before llabs keeps the smallest int32 value from overflowing.
  const std::int64_t magnitude = std::llabs(static_cast<std::int64_t>(tenths));
  // For example, -5 gives "-0.5" and 123 gives "12.3"; the sign is kept even when the whole part
  // is zero.
  return sign + std::to_string(magnitude / 10) + "." + std::to_string(magnitude % 10);
}

}  // namespace ardvane

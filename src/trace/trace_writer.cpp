/*
 * Turns link and token events into one-line JSON records and adds them to the shared TraceLog,
 * with the meter number in front when it is set. Each Record overload writes a leading t and then
 * appends fields: AppendName writes the comma and key, and AppendQuoted writes string values.
 * Optional fields are written only when they are present. Hex, Printable and Tenths are static
 * helpers that format the same way.
 */
#include "trace/trace_writer.h"

#include <cstdlib>

#include "core/text_numbers.h"

namespace ardvane {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// How a byte that JSON cannot hold as it is, or that is not ASCII, goes into a string.
enum class Unprintable { kEscape, kDot };

// Appends text as a JSON string.
void AppendQuoted(std::string& out, std::string_view text, Unprintable unprintable) {
  out += '"';
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Printable ASCII passes through, and only the quote and the backslash are escaped: a"b
    // becomes a\"b.
    if (byte >= 0x20 && byte <= 0x7E) {
      if (c == '"' || c == '\\') out += '\\';
      out += c;
    } else if (unprintable == Unprintable::kDot) {
      out += '.';
    } else {
      out += "\\u00";
      out += kHexDigits[byte >> 4];
      out += kHexDigits[byte & 0x0F];
    }
  }
  out += '"';
}

// Appends ,"name": and leaves the value to the caller.
void AppendName(std::string& out, const char* name) {
  // Every name starts with a comma, so the record must already hold its opening brace and first
  // field, which is the t that each Record writes first.
  out += ",\"";
  out += name;
  out += "\":";
}

void AppendText(std::string& out, const char* name, std::string_view text) {
  AppendName(out, name);
  AppendQuoted(out, text, Unprintable::kEscape);
}

void AppendHex(std::string& out, std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    // A space goes between pairs but not before the first or after the last: bytes 0x78 0x79 give
    // 78 79.
    if (i > 0) out += ' ';
    out += kHexDigits[byte >> 4];
    out += kHexDigits[byte & 0x0F];
  }
}

}  // namespace

void TraceWriter::OnLinkEvent(const LinkEvent& event) { Write(event.t_ms, Record(event)); }

void TraceWriter::OnTokenEvent(const TokenEvent& event) { Write(event.t_ms, Record(event)); }

void TraceWriter::Write(std::int64_t t_ms, const std::string& record) {
  if (meter_ > 0) {
    // {"meter":17,"t":... : the record's own opening brace gives way to the number.
    std::string line = "{\"meter\":" + std::to_string(meter_) + ",";
    // Copying from index 1 drops the record's own '{': with meter 17, {"t":12,...} becomes
    // {"meter":17,"t":12,...}. The record must therefore start with '{'.
    line.append(record, 1);
    log_.Add(t_ms, line);
  } else {
    log_.Add(t_ms, record);
  }
}

std::string TraceWriter::Record(const LinkEvent& event) {
  // A link event carrying a line change is written only as a line record; its bytes and frame
  // fields are not written.
  if (event.line) return Record(event.t_ms, *event.line);
  std::string record;
  // Reserves room for the fixed fields plus about four output bytes per input byte: three for the
  // hex pair and its space, and one for the text.
  record.reserve(64 + event.bytes.size() * 4);
  record += "{\"t\":" + std::to_string(event.t_ms);
  AppendName(record, "dir");
  record += event.sent ? "\"tx\"" : "\"rx\"";
  AppendName(record, "hex");
  record += '"';
  AppendHex(record, event.bytes);
  record += '"';
  AppendName(record, "text");
  // The text field turns each non-printable byte into a dot instead of escaping it, so it keeps
  // one character per byte.
  AppendQuoted(record, event.bytes, Unprintable::kDot);
  if (!event.frame.empty()) AppendText(record, "frame", event.frame);
  if (!event.dropped.empty()) AppendText(record, "dropped", event.dropped);
  if (!event.register_id.empty()) AppendText(record, "register", event.register_id);
  if (event.value) AppendText(record, "value", *event.value);
  if (!event.server_status.empty()) AppendText(record, "server_status", event.server_status);
  record += '}';
  return record;
}

std::string TraceWriter::Record(std::int64_t t_ms, const LineChange& change) {
  std::string record = "{\"t\":" + std::to_string(t_ms);
  AppendText(record, "line", LineChangeName(change.kind));
  AppendText(record, "peer", change.peer);
  if (!change.reason.empty()) AppendText(record, "reason", change.reason);
  record += '}';
  return record;
}

std::string TraceWriter::Record(const TokenEvent& event) {
  std::string record = "{\"t\":" + std::to_string(event.t_ms);
  AppendText(record, "token", event.token);
  AppendText(record, "source", TokenSourceName(event.source));
  const TokenDecoding& decoding = event.decoding;
  if (decoding.token_class) {
    AppendName(record, "class");
    record += std::to_string(*decoding.token_class);
  }
  if (decoding.subclass) {
    AppendName(record, "subclass");
    record += std::to_string(*decoding.subclass);
  }
  // The tid is written as the quoted string ToHex makes with width 6, while class and subclass are
  // bare numbers.
  if (decoding.tid) AppendText(record, "tid", ToHex(*decoding.tid, 6));
  AppendText(record, "display", event.display);
  AppendText(record, "token_status", event.token_status);
  AppendName(record, "accepted");
  record += event.accepted ? "true" : "false";
  AppendName(record, "credit");
  // Credit is written as a bare JSON number from Tenths: 100 gives 10.0.
  record += Tenths(event.credit);
  record += '}';
  return record;
}

std::string TraceWriter::Hex(std::string_view bytes) {
  std::string hex;
  hex.reserve(bytes.size() * 3);
  AppendHex(hex, bytes);
  return hex;
}

std::string TraceWriter::Printable(std::string_view bytes) {
  std::string text(bytes);
  for (char& c : text) {
    // Where char is signed, bytes above 0x7E are negative and fall under c < 0x20; either way they
    // become dots.
    if (c < 0x20 || c > 0x7E) c = '.';
  }
  return text;
}

std::string TraceWriter::Tenths(std::int32_t tenths) {
  const std::string sign = tenths < 0 ? "-" : "";
  // Sign and magnitude are kept apart so the remainder is never negative: -25 gives magnitude 25
  // and "-2.5". Widening to 64 bits first lets INT32_MIN be negated.
  const std::int64_t magnitude = std::llabs(static_cast<std::int64_t>(tenths));
  return sign + std::to_string(magnitude / 10) + "." + std::to_string(magnitude % 10);
}

}  // namespace ardvane

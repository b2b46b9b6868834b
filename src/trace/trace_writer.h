#ifndef ARDVANE_TRACE_TRACE_WRITER_H_
#define ARDVANE_TRACE_TRACE_WRITER_H_

#include <string>
#include <string_view>

#include "trace/link_observer.h"
#include "trace/trace_log.h"

namespace ardvane {

// Writes every event of the link and the token driver as one JSON object a line (JSON Lines)
// into a TraceLog, which the meters of a fleet share.
//   {"t":12,"dir":"rx","hex":"...","text":"...","frame":"read","register":"..."}
//   {"t":12,"dir":"rx","hex":"78 79","text":"xy","dropped":"noise"}
//   {"t":12,"dir":"tx","hex":"...","text":"...","frame":"data","register":"...","value":"02",
//    "server_status":"0F"}
//   {"t":40,"token":"...","source":"link","class":0,"subclass":0,"tid":"5A45B0",
//    "display":"10.0","token_status":"01","accepted":true,"credit":10.0}
//   {"t":52,"line":"closed","peer":"127.0.0.1:40112","reason":"taken over by 127.0.0.1:40114"}
// Every text is written in ASCII: other bytes as \u00XX escapes of their Latin-1 characters.
class TraceWriter : public LinkObserver {
 public:
  // meter: the number of the meter in a fleet, written first in each record as "meter"; 0
  // for a meter of its own, whose records carry no number.
  explicit TraceWriter(TraceLog& log, int meter = 0) : log_(log), meter_(meter) {}

  void OnLinkEvent(const LinkEvent& event) override;
  void OnTokenEvent(const TokenEvent& event) override;

  // One record, without its line end.
  static std::string Record(const LinkEvent& event);
  static std::string Record(std::int64_t t_ms, const LineChange& change);
  static std::string Record(const TokenEvent& event);

  // Bytes as upper-case hexadecimal pairs separated by single spaces.
  static std::string Hex(std::string_view bytes);
  // Printable ASCII as it is, every other byte as ".".
  static std::string Printable(std::string_view bytes);
  // Tenths of the display unit with one decimal: 250 as "25.0".
  static std::string Tenths(std::int32_t tenths);

 private:
  // Adds a record to the log, with the meter's number when it has one.
  void Write(std::int64_t t_ms, const std::string& record);

  TraceLog& log_;
  int meter_;
};

}  // namespace ardvane

#endif  // ARDVANE_TRACE_TRACE_WRITER_H_

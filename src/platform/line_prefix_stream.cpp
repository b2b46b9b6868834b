/*
 * Prefixes every line written to the stream. The Buffer has no storage of its own, so each
 * character reaches overflow, which writes the prefix before the first character of a line and
 * then the character itself to the target stream.
 */
#include "platform/line_prefix_stream.h"

#include <utility>

namespace ardvane {

LinePrefixStream::LinePrefixStream(std::ostream& target, std::string prefix)
    : std::ostream(nullptr), buffer_(target, std::move(prefix)) {
  // The base is built before buffer_ exists, so it starts with no buffer and is pointed at buffer_
  // only here.
  rdbuf(&buffer_);
}

LinePrefixStream::Buffer::int_type LinePrefixStream::Buffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  // The prefix is written lazily, on the first character after a newline. A final "\n" therefore
  // leaves no dangling prefix; with "meter 17 ", "a\nb" becomes "meter 17 a\nmeter 17 b".
  if (line_start_) out_ << prefix_;
  const char character = traits_type::to_char_type(c);
  out_.put(character);
  line_start_ = character == '\n';
  return out_ ? c : traits_type::eof();
}

int LinePrefixStream::Buffer::sync() {
  out_.flush();
  return out_ ? 0 : -1;
}

}  // namespace ardvane

#ifndef ARDVANE_TOOLS_TOKEN_COMMAND_LINE_H_
#define ARDVANE_TOOLS_TOKEN_COMMAND_LINE_H_

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "crypto/decoder_key.h"
#include "tools/token/tool_command.h"

namespace ardvane::tools {

// The arguments of one command, read against its declaration: "--name value" and
// "--name=value" pairs, switches and operands. Unknown, repeated, valueless or missing
// options and operands of a command that takes none throw UsageError, as does every accessor
// for a missing or malformed value, with a one-line message.
class CommandLine {
 public:
  // args: the arguments after the command's words.
  CommandLine(const std::vector<std::string>& args, const ToolCommand& command);

  bool Has(const std::string& name) const;
  bool Switch(const std::string& name) const;
  const std::vector<std::string>& Operands() const { return arguments_.operands; }

  // The value of a required option.
  const std::string& Text(const std::string& name) const;
  // A required decimal number from 0 to `max`.
  std::uint64_t Decimal(const std::string& name, std::uint64_t max) const;
  // An optional decimal number from 0 to `max`.
  std::optional<std::uint64_t> OptionalDecimal(const std::string& name, std::uint64_t max) const;
  // A required hexadecimal number of 1 to `max_digits` digits.
  std::uint64_t Hex(const std::string& name, std::size_t max_digits) const;
  // The value of --ea: "07" or "11".
  crypto::EncryptionAlgorithm Algorithm() const;
  // A key of the length that `algorithm` takes.
  crypto::DecoderKey Key(const std::string& name, crypto::EncryptionAlgorithm algorithm) const;
  // --drn-digits: 11 (the default) or 13.
  int DrnDigits() const;
  // --base-year: 1993 (the default) or 2014.
  int BaseYear() const;
  // --tid: hexadecimal digits, "now" (the minute of `now`) or a UTC minute, counted from
  // --base-year.
  std::uint32_t TokenIdentifier(std::chrono::sys_seconds now) const;

 private:
  void CheckNeeds(const ToolCommand& command) const;

  ToolArguments arguments_;
};

}  // namespace ardvane::tools

#endif  // ARDVANE_TOOLS_TOKEN_COMMAND_LINE_H_

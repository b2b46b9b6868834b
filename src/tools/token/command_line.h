#ifndef ARDVANE_TOOLS_TOKEN_COMMAND_LINE_H_
#define ARDVANE_TOOLS_TOKEN_COMMAND_LINE_H_

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "crypto/decoder_key.h"

namespace ardvane::tools {

// The options of one command: "--name value" pairs, "--name" switches and
// positional arguments. Every accessor throws UsageError with a one-line
// message for a missing or malformed value.
class CommandLine {
 public:
  // Parses `args` against the option names the command accepts; unknown,
  // repeated or valueless options throw UsageError.
  CommandLine(const std::vector<std::string_view>& args, const std::set<std::string>& value_options,
              const std::set<std::string>& switch_options = {});

  bool Has(const std::string& name) const;
  bool Switch(const std::string& name) const;
  const std::vector<std::string>& Positionals() const { return positionals_; }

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

 private:
  std::map<std::string, std::string> values_;
  std::set<std::string> switches_;
  std::vector<std::string> positionals_;
};

}  // namespace ardvane::tools

#endif  // ARDVANE_TOOLS_TOKEN_COMMAND_LINE_H_

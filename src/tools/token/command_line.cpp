/*
 * Reads one command's arguments against its declared options through ReadArguments, with
 * TakeOperand collecting operands. It then checks that required and one-of options are present.
 * Accessors parse values only when asked and throw UsageError if a value is missing or malformed,
 * so a command learns of a bad value only when it reads it.
 */
#include "tools/token/command_line.h"

#include <charconv>

#include "core/read_arguments.h"
#include "tools/token/token_identifier.h"
#include "tools/token/usage_error.h"

namespace ardvane::tools {

namespace {

std::string Option(const std::string& name) { return "--" + name; }

// The whole text must be consumed. Empty text, trailing characters such as in "12x", a sign, or a
// value past 64 bits all give nullopt.
std::optional<std::uint64_t> ParseNumber(std::string_view text, int base) {
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, error] = std::from_chars(text.data(), end, value, base);
  if (text.empty() || error != std::errc() || ptr != end) return std::nullopt;
  return value;
}

// The empty string returned is the same no-error value the constructor tests ReadArguments's
// result against.
std::string TakeOperand(const std::string& operand, ToolArguments& arguments) {
  arguments.operands.push_back(operand);
  return "";
}

}  // namespace

CommandLine::CommandLine(const std::vector<std::string>& args, const ToolCommand& command) {
  std::vector<ToolOption> options;
  for (const OptionUse& use : command.options) options.push_back(*use.option);
  const std::string error = ReadArguments<ToolArguments>(args, options, arguments_, TakeOperand);
  if (!error.empty()) throw UsageError(error);
  // Operands are rejected only when the command declares none; otherwise any number of them passes
  // here.
  if (command.operands.empty() && !arguments_.operands.empty()) {
    throw UsageError("unexpected argument " + arguments_.operands.front());
  }
  CheckNeeds(command);
}

bool CommandLine::Has(const std::string& name) const { return arguments_.values.contains(name); }

bool CommandLine::Switch(const std::string& name) const {
  return arguments_.switches.contains(name);
}

const std::string& CommandLine::Text(const std::string& name) const {
  const auto found = arguments_.values.find(name);
  if (found == arguments_.values.end()) throw UsageError("missing option " + Option(name));
  return found->second;
}

std::uint64_t CommandLine::Decimal(const std::string& name, std::uint64_t max) const {
  const std::optional<std::uint64_t> value = ParseNumber(Text(name), 10);
  // Non-numbers and numbers over max get the same message; for example, --krn 16 with max 15 is
  // refused.
  if (!value || *value > max) {
    throw UsageError(Option(name) + " must be a decimal number from 0 to " + std::to_string(max));
  }
  return *value;
}

std::optional<std::uint64_t> CommandLine::OptionalDecimal(const std::string& name,
                                                          std::uint64_t max) const {
  if (!Has(name)) return std::nullopt;
  return Decimal(name, max);
}

std::uint64_t CommandLine::Hex(const std::string& name, std::size_t max_digits) const {
  const std::string& text = Text(name);
  const std::optional<std::uint64_t> value = ParseNumber(text, 16);
  // The digit limit applies to the text's length, not its value: with max_digits 2, "0FF" is
  // refused although it is 255.
  if (!value || text.size() > max_digits) {
    throw UsageError(Option(name) + " must be 1 to " + std::to_string(max_digits) +
                     " hexadecimal digits");
  }
  return *value;
}

crypto::EncryptionAlgorithm CommandLine::Algorithm() const {
  const auto algorithm = crypto::ParseEncryptionAlgorithm(Text("ea"));
  if (!algorithm) throw UsageError("--ea must be 07 or 11");
  return *algorithm;
}

crypto::DecoderKey CommandLine::Key(const std::string& name,
                                    crypto::EncryptionAlgorithm algorithm) const {
  const auto key = crypto::ParseDecoderKey(algorithm, Text(name));
  if (!key) {
    const bool sta = algorithm == crypto::EncryptionAlgorithm::kSta;
    throw UsageError(Option(name) + (sta ? " must be 16 hexadecimal digits for EA 07"
                                         : " must be 32 hexadecimal digits for EA 11"));
  }
  return *key;
}

int CommandLine::DrnDigits() const {
  // An absent --drn-digits gives 11.
  if (!Has("drn-digits")) return 11;
  const std::string& digits = Text("drn-digits");
  if (digits != "11" && digits != "13") throw UsageError("--drn-digits must be 11 or 13");
  return digits == "11" ? 11 : 13;
}

int CommandLine::BaseYear() const {
  if (!Has("base-year")) return kFirstBaseYear;
  const std::string& year = Text("base-year");
  if (year != "1993" && year != "2014") throw UsageError("--base-year must be 1993 or 2014");
  return year == "1993" ? kFirstBaseYear : kRolloverBaseYear;
}

std::uint32_t CommandLine::TokenIdentifier(std::chrono::sys_seconds now) const {
  const TokenIdentifierReading reading = ReadTokenIdentifier(Text("tid"), BaseYear(), now);
  if (!reading.identifier) throw UsageError(reading.error);
  return *reading.identifier;
}

void CommandLine::CheckNeeds(const ToolCommand& command) const {
  std::string one_of;
  int given = 0;
  for (const OptionUse& use : command.options) {
    const std::string name(use.option->name);
    // Declared names carry the leading "--", which is stripped to match the stored keys. Either a
    // value or a switch counts as present.
    const bool has = Has(name.substr(2)) || Switch(name.substr(2));
    if (use.need == Need::kRequired && !has) throw UsageError("missing option " + name);
    if (use.need == Need::kOneOf) {
      // All kOneOf options form one group, for example "--amount and --amount-raw". Giving none or
      // two of them fails.
      one_of += (one_of.empty() ? "" : " and ") + name;
      given += has ? 1 : 0;
    }
  }
  if (!one_of.empty() && given != 1) throw UsageError("give exactly one of " + one_of);
}

}  // namespace ardvane::tools

#include "core/option_help.h"

namespace ardvane {

namespace {

// The column where the help of an entry starts.
constexpr std::size_t kHelpColumn = 25;

}  // namespace

std::string OptionSynopsis(std::string_view name, std::string_view alias,
                           std::string_view value_name) {
  std::string text(name);
  if (!alias.empty()) text += ", " + std::string(alias);
  if (!value_name.empty()) text += " " + std::string(value_name);
  return text;
}

std::string HelpEntry(std::string_view term, std::string_view help) {
  std::string text = "  " + std::string(term);
  // A term too long for its column puts the help on the next line.
  text += text.size() + 2 > kHelpColumn ? "\n" + std::string(kHelpColumn, ' ')
                                        : std::string(kHelpColumn - text.size(), ' ');
  for (const char c : help) {
    text += c;
    if (c == '\n') text += std::string(kHelpColumn, ' ');
  }
  return text + "\n";
}

}  // namespace ardvane

#ifndef ARDVANE_CORE_OPTION_HELP_H_
#define ARDVANE_CORE_OPTION_HELP_H_

#include <span>
#include <string>
#include <string_view>

#include "core/command_option.h"

namespace ardvane {

// One entry of a --help list: two spaces, the term, then its help from column 25, each
// further line of the help indented to it:
//   --workdir DIR          keep the settings files in DIR (default: the current directory)
std::string HelpEntry(std::string_view term, std::string_view help);

// The spellings and value as --help shows them: "--workdir DIR", "--help, -h".
std::string OptionSynopsis(std::string_view name, std::string_view alias,
                           std::string_view value_name);

// The --help lines of every option of a table, in its order.
template <typename Target>
std::string OptionHelp(std::span<const CommandOption<Target>> options) {
  std::string text;
  for (const CommandOption<Target>& option : options) {
    text += HelpEntry(OptionSynopsis(option.name, option.alias, option.value_name), option.help);
  }
  return text;
}

}  // namespace ardvane

#endif  // ARDVANE_CORE_OPTION_HELP_H_

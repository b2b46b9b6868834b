#ifndef ARDVANE_CORE_COMMAND_OPTION_H_
#define ARDVANE_CORE_COMMAND_OPTION_H_

#include <string>
#include <string_view>

namespace ardvane {

// One option of a program's command line, declared once: reading the arguments
// (ReadArguments) and the --help text (OptionHelp) both follow it. `Target` is what the
// option's value goes into.
template <typename Target>
struct CommandOption {
  // Stores `value` ("" for a switch) into `target`; returns "" or, in one line, why the value
  // is refused. The value comes from the command line: it is never trusted.
  using TakeFunction = std::string (*)(const CommandOption& option, const std::string& value,
                                       Target& target);

  std::string_view name;        // "--workdir"
  std::string_view value_name;  // "DIR" as --help shows it; empty for a switch
  std::string_view help;        // what it does, lines of --help apart by '\n'
  TakeFunction take;
  std::string_view alias = {};  // a second spelling of a switch, as "-h"
};

}  // namespace ardvane

#endif  // ARDVANE_CORE_COMMAND_OPTION_H_

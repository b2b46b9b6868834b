#ifndef ARDVANE_CORE_READ_ARGUMENTS_H_
#define ARDVANE_CORE_READ_ARGUMENTS_H_

#include <span>
#include <string>
#include <vector>

#include "core/command_option.h"

namespace ardvane {

// An argument split into an option's name and the value given after '=': "--page=HomeTab".
struct SplitArgument {
  std::string name;
  std::string value;
  bool has_value = false;
};

// Splits "--name=value"; any other argument is the name alone.
SplitArgument SplitAtEquals(const std::string& argument);

// Reads `args` (the arguments after the program's name) against a table of options: an
// option with a value takes it as "--name value" or "--name=value", a switch stands alone.
// Each option's take stores its value into `target`; every argument that does not start with
// '-' goes to `take_operand`. Returns "" or the first error, in one line:
//   unknown option '--x', option '--workdir' needs a value, option '--headless' takes no
//   value, or what a take function or `take_operand` refused.
template <typename Target>
std::string ReadArguments(const std::vector<std::string>& args,
                          std::span<const CommandOption<Target>> options, Target& target,
                          std::string (*take_operand)(const std::string& operand, Target& target)) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    SplitArgument argument = SplitAtEquals(args[i]);
    const CommandOption<Target>* option = nullptr;
    for (const CommandOption<Target>& candidate : options) {
      if (argument.name == candidate.name ||
          (!candidate.alias.empty() && argument.name == candidate.alias)) {
        option = &candidate;
      }
    }
    std::string error;
    if (option == nullptr) {
      error = argument.name.starts_with("-") ? "unknown option '" + argument.name + "'"
                                             : take_operand(args[i], target);
    } else if (option->value_name.empty()) {
      error = argument.has_value ? "option '" + argument.name + "' takes no value"
                                 : option->take(*option, "", target);
    } else {
      if (!argument.has_value && i + 1 < args.size()) argument.value = args[++i];
      error = argument.value.empty() ? "option '" + argument.name + "' needs a value"
                                     : option->take(*option, argument.value, target);
    }
    if (!error.empty()) return error;
  }
  return "";
}

}  // namespace ardvane

#endif  // ARDVANE_CORE_READ_ARGUMENTS_H_

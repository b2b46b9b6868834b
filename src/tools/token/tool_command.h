#ifndef ARDVANE_TOOLS_TOKEN_TOOL_COMMAND_H_
#define ARDVANE_TOOLS_TOKEN_TOOL_COMMAND_H_

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/token/tool_option.h"

namespace ardvane::tools {

class CommandLine;

// How a command wants one of its options.
enum class Need {
  kRequired,
  kOptional,
  kOneOf,  // exactly one of the command's options marked so
};

struct OptionUse {
  const ToolOption* option;
  Need need;
};

// One command of ardvane-token, declared once: its words, its options and what it does; the
// reading of its arguments and its --help follow it.
struct ToolCommand {
  std::string_view words;     // "make credit"
  std::string_view summary;   // its line in the program's --help
  std::string_view about;     // what it does, lines of its --help after the usage line
  std::string_view operands;  // "TOKEN..."; empty when it takes none
  std::span<const OptionUse> options;
  // Writes the command's output, one token or JSON object a line. Throws UsageError.
  std::string (*run)(const CommandLine& command_line);
};

// Every command, in the order --help lists them.
std::span<const ToolCommand> ToolCommands();

// The command that `args` start with, or nothing; `args` then start with its words.
const ToolCommand* FindCommand(const std::vector<std::string>& args);

// The options of the program without a command.
std::span<const ToolOption> GeneralOptions();

// The help switch of every command; --help or -h anywhere asks for help.
inline constexpr ToolOption kCommandHelp{"--help", "", "show this help", TakeSwitch, "-h"};

}  // namespace ardvane::tools

#endif  // ARDVANE_TOOLS_TOKEN_TOOL_COMMAND_H_

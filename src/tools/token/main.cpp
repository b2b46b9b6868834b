// ardvane-token: decodes and makes STS tokens for a given key and algorithm.

#include <algorithm>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "tools/token/command_line.h"
#include "tools/token/tool_command.h"
#include "tools/token/usage.h"
#include "tools/token/usage_error.h"

namespace {

// Any std::exception that escapes Run ends the program with this status.
constexpr int kUsageStatus = 2;

// The first words of the commands, each once: "decode or make".
std::string CommandChoice(std::string_view prefix, std::string_view separator,
                          std::string_view last_separator) {
  std::vector<std::string> choices;
  for (const ardvane::tools::ToolCommand& command : ardvane::tools::ToolCommands()) {
    // With prefix "make ", the commands "make credit" and "make test" give "credit" and "test".
    // With an empty prefix each first word appears once, in the order found.
    if (!command.words.starts_with(prefix)) continue;
    const std::string_view rest = command.words.substr(prefix.size());
    std::string word(rest.substr(0, rest.find(' ')));
    if (std::find(choices.begin(), choices.end(), word) == choices.end()) choices.push_back(word);
  }
  std::string text;
  for (std::size_t i = 0; i < choices.size(); ++i) {
    // last_separator goes before the final choice only: " or " gives "decode or make".
    if (i > 0) text += i + 1 == choices.size() ? last_separator : separator;
    text += choices[i];
  }
  return text;
}

std::string Run(const std::vector<std::string>& args) {
  using ardvane::tools::UsageError;
  const ardvane::tools::ToolCommand* command = ardvane::tools::FindCommand(args);
  if (command == nullptr) {
    // A first word of "make" with no matching subcommand is answered with the list of make
    // subcommands.
    if (!args.empty() && args[0] == "make") {
      throw UsageError("make needs one of " + CommandChoice("make ", ", ", ", "));
    }
    throw UsageError("the command must be " + CommandChoice("", ", ", " or ") +
                     " (--help for usage)");
  }
  // The command's word count is its spaces plus one; for "make credit" two arguments are skipped.
  const std::size_t words = std::count(command->words.begin(), command->words.end(), ' ') + 1;
  const std::vector<std::string> rest(args.begin() + static_cast<std::ptrdiff_t>(words),
                                      args.end());
  // The CommandLine constructor can throw before run is called.
  return command->run(ardvane::tools::CommandLine(rest, *command));
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Help is checked first, whatever else is given. --version is honoured only when it is the sole
  // argument.
  if (ardvane::tools::AsksForHelp(args)) {
    std::cout << ardvane::tools::Usage(args);
    return 0;
  }
  if (args.size() == 1 && args[0] == "--version") {
    std::cout << "ardvane-token " ARDVANE_VERSION "\n";
    return 0;
  }
  try {
    std::cout << Run(args);
  } catch (const std::exception& error) {
    std::cerr << "ardvane-token: " << error.what() << '\n';
    return kUsageStatus;
  }
  return 0;
}

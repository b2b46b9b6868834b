#ifndef ARDVANE_TOOLS_TOKEN_USAGE_H_
#define ARDVANE_TOOLS_TOKEN_USAGE_H_

#include <string>
#include <vector>

namespace ardvane::tools {

// The --help text for the arguments given: the help of the command they start with, else
// the program's help.
std::string Usage(const std::vector<std::string>& args);

// Whether the arguments ask for help: --help or -h anywhere.
bool AsksForHelp(const std::vector<std::string>& args);

}  // namespace ardvane::tools

#endif  // ARDVANE_TOOLS_TOKEN_USAGE_H_

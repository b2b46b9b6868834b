#ifndef ARDVANE_TOOLS_TOKEN_USAGE_H_
#define ARDVANE_TOOLS_TOKEN_USAGE_H_

#include <string>
#include <string_view>
#include <vector>

namespace ardvane::tools {

// The --help text for the arguments given: the help of "decode" or of "make KIND" when they
// name one, else the program's help.
std::string Usage(const std::vector<std::string_view>& args);

// Whether the arguments ask for help: --help or -h anywhere.
bool AsksForHelp(const std::vector<std::string_view>& args);

}  // namespace ardvane::tools

#endif  // ARDVANE_TOOLS_TOKEN_USAGE_H_

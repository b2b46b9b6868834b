#ifndef ARDVANE_TOOLS_TOKEN_TOOL_OPTION_H_
#define ARDVANE_TOOLS_TOKEN_TOOL_OPTION_H_

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/command_option.h"

namespace ardvane::tools {

// What the arguments of one command hold once read: option values and switches by name
// without the leading "--", and the operands in order.
struct ToolArguments {
  std::map<std::string, std::string> values;
  std::set<std::string> switches;
  std::vector<std::string> operands;
};

using ToolOption = CommandOption<ToolArguments>;

// The take functions of ardvane-token's options: a value or a switch, each refused when
// given twice.
std::string TakeValue(const ToolOption& option, const std::string& value, ToolArguments& arguments);
std::string TakeSwitch(const ToolOption& option, const std::string& value,
                       ToolArguments& arguments);

}  // namespace ardvane::tools

#endif  // ARDVANE_TOOLS_TOKEN_TOOL_OPTION_H_

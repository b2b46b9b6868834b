#include "tools/token/tool_option.h"

namespace ardvane::tools {

namespace {

std::string KeyOf(const ToolOption& option) { return std::string(option.name.substr(2)); }

std::string GivenTwice(const ToolOption& option) {
  return std::string(option.name) + " given twice";
}

}  // namespace

std::string TakeValue(const ToolOption& option, const std::string& value,
                      ToolArguments& arguments) {
  const auto [where, added] = arguments.values.emplace(KeyOf(option), value);
  return added ? "" : GivenTwice(option);
}

std::string TakeSwitch(const ToolOption& option, const std::string&, ToolArguments& arguments) {
  const auto [where, added] = arguments.switches.insert(KeyOf(option));
  return added ? "" : GivenTwice(option);
}

}  // namespace ardvane::tools

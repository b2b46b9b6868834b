/*
 * Splits an argument that starts with "--" at its first '='; any other argument comes back whole,
 * without a value.
 */
#include "core/read_arguments.h"

namespace ardvane {

SplitArgument SplitAtEquals(const std::string& argument) {
  const std::size_t equals = argument.find('=');
  if (!argument.starts_with("--") || equals == std::string::npos) return {argument, "", false};
  return {argument.substr(0, equals), argument.substr(equals + 1), true};
}

}  // namespace ardvane

#ifndef ARDVANE_TOOLS_TOKEN_DECODE_COMMAND_H_
#define ARDVANE_TOOLS_TOKEN_DECODE_COMMAND_H_

#include <string>

#include "tools/token/command_line.h"

namespace ardvane::tools {

// decode: one JSON object a line for each token. Every token is checked before anything is
// returned; bad input throws UsageError.
std::string Decode(const CommandLine& command_line);

}  // namespace ardvane::tools

#endif  // ARDVANE_TOOLS_TOKEN_DECODE_COMMAND_H_

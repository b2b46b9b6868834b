#ifndef ARDVANE_TOOLS_TOKEN_DECODE_COMMAND_H_
#define ARDVANE_TOOLS_TOKEN_DECODE_COMMAND_H_

#include <ostream>
#include <string_view>
#include <vector>

namespace ardvane::tools {

// `decode --ea 07|11 --key HEX [--drn-digits 11|13] TOKEN...`: one JSON object
// a line for each token. Every token is checked before anything is printed;
// bad input throws UsageError.
void RunDecode(const std::vector<std::string_view>& args, std::ostream& out);

}  // namespace ardvane::tools

#endif  // ARDVANE_TOOLS_TOKEN_DECODE_COMMAND_H_

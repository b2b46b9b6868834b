#ifndef ARDVANE_TOOLS_TOKEN_USAGE_ERROR_H_
#define ARDVANE_TOOLS_TOKEN_USAGE_ERROR_H_

#include <stdexcept>
#include <string>

namespace ardvane::tools {

// Bad command-line input: reported as one line on stderr with exit status 2.
class UsageError : public std::runtime_error {
 public:
  explicit UsageError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace ardvane::tools

#endif  // ARDVANE_TOOLS_TOKEN_USAGE_ERROR_H_

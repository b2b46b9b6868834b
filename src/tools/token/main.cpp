// ardvane-token: decodes and makes STS tokens for a given key and algorithm.

#include <exception>
#include <iostream>
#include <string_view>
#include <vector>

#include "tools/token/decode_command.h"
#include "tools/token/make_command.h"
#include "tools/token/usage.h"
#include "tools/token/usage_error.h"

namespace {

constexpr int kUsageStatus = 2;

void Run(const std::vector<std::string_view>& args) {
  const std::string_view command = args.empty() ? std::string_view() : args.front();
  const std::vector<std::string_view> rest(args.begin() + (args.empty() ? 0 : 1), args.end());
  if (command == "decode") {
    ardvane::tools::RunDecode(rest, std::cout);
  } else if (command == "make") {
    ardvane::tools::RunMake(rest, std::cout);
  } else {
    throw ardvane::tools::UsageError("the command must be decode or make (--help for usage)");
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (ardvane::tools::AsksForHelp(args)) {
    std::cout << ardvane::tools::Usage(args);
    return 0;
  }
  if (args.size() == 1 && args[0] == "--version") {
    std::cout << "ardvane-token " ARDVANE_VERSION "\n";
    return 0;
  }
  try {
    Run(args);
  } catch (const std::exception& error) {
    std::cerr << "ardvane-token: " << error.what() << '\n';
    return kUsageStatus;
  }
  return 0;
}

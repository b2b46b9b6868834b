// ardvane-token: decodes and makes STS tokens for a given key and algorithm.

#include <exception>
#include <iostream>
#include <string_view>
#include <vector>

#include "tools/token/decode_command.h"
#include "tools/token/make_command.h"
#include "tools/token/usage_error.h"

namespace {

constexpr int kUsageStatus = 2;

constexpr std::string_view kUsage =
    "usage: ardvane-token decode --ea 07|11 --key HEX [--drn-digits 11|13] TOKEN...\n"
    "       ardvane-token make credit --ea E --key K --subclass S --tid HEX"
    " (--amount-raw N | --amount N) [--rnd N]\n"
    "       ardvane-token make management --ea E --key K --subclass S --tid HEX --value-raw N"
    " [--rnd N]\n"
    "       ardvane-token make keychange --ea E --key OLDKEY --new-key NEWKEY --ken HEX --krn N"
    " --key-type N --ti N [--sgc N] [--rollover]\n"
    "       ardvane-token make test --control HEX [--subclass 0|1] [--drn-digits 11|13]\n"
    "       ardvane-token make raw --class C --data HEX [--ea E --key K]\n";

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
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << kUsage;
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

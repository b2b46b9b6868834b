/*
 * Drives the program with a script that types credit tokens into the token box and checks what the
 * credit display shows after each one. The tokens are made by the build's ardvane-token tool.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "child_process.h"
#include "support/temp_dir.h"

namespace ardvane::testing {
namespace {

// A credit token for the default EA 07 key, made by the built ardvane-token.
std::string MakeCreditToken(const std::string& tid, const std::string& amount) {
  const char* dir = std::getenv("ARDVANE_BIN_DIR");
  const std::string command = std::string(dir != nullptr ? dir : ".") +
                              "/ardvane-token make credit --ea 07 --key 3C5A96E1F0B4D287"
                              " --subclass 0 --tid " +
                              tid + " --amount " + amount;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return "";
  char line[64] = {};
  // Only the first line is read, up to 63 characters. The result is empty when the tool could not
  // start, printed nothing or ended with a non-zero status.
  const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
  const int status = pclose(pipe);
  std::string token = read && status == 0 ? line : "";
  if (!token.empty() && token.back() == '\n') token.pop_back();
  return token;
}

// Script lines that type a token into the box, enter it and print the display.
std::string Enter(const std::string& token) {
  return "set TokenEntryBox " + token + "\nclick SendToken\nprint CreditDisplay\n";
}

// Amount 100 displays as 10.0 and amount 50 as 5.0 right after entry. After 3100 ms of virtual
// time the display shows the summed credit, 15.0. Entering the second token again shows Token
// Used.
TEST(CreditTokenScriptTest, TypedTokensShowTheirAmountThenTheCreditAndAreUsedOnce) {
  const std::string ten = MakeCreditToken("5A45B0", "100");
  const std::string five = MakeCreditToken("5A45B1", "50");
  // A failed token run yields an empty string, which is caught here before the script is built.
  ASSERT_EQ(ten.size(), 20u);
  ASSERT_EQ(five.size(), 20u);
  TempDir dir;
  const std::string script =
      Enter(ten) + Enter(five) + "wait 3100\nprint CreditDisplay\n" + Enter(five);
  const RunResult run = RunArdvane(
      {"--headless", "--virtual-time", "--script", "-", "--workdir", dir.Path().string()}, script);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "CreditDisplay=10.0\n"
            "CreditDisplay=5.0\n"
            "CreditDisplay=15.0\n"
            "CreditDisplay=Token Used\n");
}

}  // namespace
}  // namespace ardvane::testing

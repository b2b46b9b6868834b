// Runs the built ardvane-token: what `make` writes, `decode` reads back.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "crypto/key_change_set.h"
#include "crypto/token_codec.h"
#include "crypto/transfer_amount.h"
#include "random_bytes.h"

namespace ardvane::crypto {
namespace {

struct ToolResult {
  int status = -1;
  std::vector<std::string> out;
  std::vector<std::string> err;
};

std::vector<std::string> Lines(std::istream& in) {
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Runs ardvane-token with `arguments` (shell words made by the test itself).
ToolResult RunTool(const std::string& arguments) {
  const char* bin_dir = std::getenv("ARDVANE_BIN_DIR");
  const std::filesystem::path tool =
      std::filesystem::path(bin_dir ? bin_dir : ".") / "ardvane-token";
  const std::filesystem::path err_path =
      std::filesystem::temp_directory_path() / ("ardvane-token-test-" + std::to_string(getpid()));
  const std::string command = tool.string() + " " + arguments + " 2>" + err_path.string();
  ToolResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  std::string out;
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::istringstream out_stream(out);
  result.out = Lines(out_stream);
  std::ifstream err_stream(err_path);
  result.err = Lines(err_stream);
  std::filesystem::remove(err_path);
  return result;
}

// The value of `key` in a one-line JSON object, without quotes.
std::string JsonValue(const std::string& line, const std::string& key) {
  const std::string marker = "\"" + key + "\":";
  const std::size_t start = line.find(marker);
  if (start == std::string::npos) return "<missing>";
  std::size_t begin = start + marker.size();
  const bool quoted = line[begin] == '"';
  if (quoted) ++begin;
  const std::size_t end = line.find_first_of(quoted ? "\"" : ",}", begin);
  return line.substr(begin, end - begin);
}

std::string Hex(std::uint32_t value, int width) {
  std::ostringstream text;
  text << std::uppercase << std::hex;
  text.width(width);
  text.fill('0');
  text << value;
  return text.str();
}

// One made token and the fields its decoded JSON must show.
struct Expectation {
  std::string token;
  std::vector<std::pair<std::string, std::string>> fields;
};

// Makes a token (or a key change set) and records what decoding must show.
void Make(const std::string& arguments,
          const std::vector<std::vector<std::pair<std::string, std::string>>>& fields,
          std::vector<Expectation>& expectations) {
  const ToolResult made = RunTool("make " + arguments);
  ASSERT_EQ(made.status, 0) << arguments << (made.err.empty() ? "" : made.err.front());
  ASSERT_EQ(made.out.size(), fields.size()) << arguments;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    ASSERT_EQ(made.out[i].size(), kTokenDigitCount) << made.out[i];
    expectations.push_back({made.out[i], fields[i]});
    expectations.back().fields.push_back({"crc_ok", "true"});
  }
}

std::string RandomKeyText(int digits) {
  return BytesToHexText(RandomBytes<16>()).substr(0, static_cast<std::size_t>(digits));
}

TEST(TokenToolTest, DecodeReadsBackEveryMadeToken) {
  for (const std::string ea : {"07", "11"}) {
    const int key_digits = ea == "07" ? 16 : 32;
    for (int round = 0; round < 6; ++round) {
      const std::string key = RandomKeyText(key_digits);
      // Every other round gives the values after an equals sign.
      const std::string keyed =
          round % 2 == 0 ? " --ea " + ea + " --key " + key : " --ea=" + ea + " --key=" + key;
      const std::string tid = Hex(static_cast<std::uint32_t>(RandomInt(0, 0xFFFFFF)), 6);
      const std::string subclass = std::to_string(RandomInt(0, 15));
      const std::string raw = std::to_string(RandomInt(0, 0xFFFF));
      const std::string rnd = std::to_string(RandomInt(0, 15));
      std::vector<Expectation> expected;

      Make("credit" + keyed + " --subclass " + subclass + " --tid " + tid + " --amount-raw " + raw +
               " --rnd " + rnd,
           {{{"class", "0"},
             {"subclass", subclass},
             {"tid", tid},
             {"amount_raw", raw},
             {"rnd", rnd}}},
           expected);

      // An amount that some field decodes to exactly.
      const int credit_subclass = RandomInt(0, 7);
      const bool currency = credit_subclass >= 4;
      const auto field =
          static_cast<std::uint32_t>(RandomInt(0, currency ? (11 << 14) - 1 : 0xFFFF));
      const std::string amount = DecodeTransferAmount(field, currency);
      Make("credit" + keyed + " --subclass " + std::to_string(credit_subclass) + " --tid " + tid +
               " --amount " + amount,
           {{{"class", "0"}, {"amount", amount}, {"amount_raw", std::to_string(field & 0xFFFF)}}},
           expected);

      int management_subclass = RandomInt(0, 15);
      if (IsKeyChangeSubclass(management_subclass)) management_subclass = 10;
      Make("management" + keyed + " --subclass " + std::to_string(management_subclass) + " --tid " +
               tid + " --value-raw " + raw,
           {{{"class", "2"},
             {"subclass", std::to_string(management_subclass)},
             {"tid", tid},
             {"amount_raw", raw}}},
           expected);

      const bool with_sgc = round % 2 == 0;
      std::vector<std::vector<std::pair<std::string, std::string>>> key_change = {
          {{"class", "2"}, {"subclass", "3"}, {"rnd", "10"}},
          {{"class", "2"}, {"subclass", "4"}, {"rnd", "5"}}};
      if (ea == "11" || with_sgc) key_change.push_back({{"class", "2"}, {"subclass", "8"}});
      if (ea == "11") key_change.push_back({{"class", "2"}, {"subclass", "9"}});
      Make("keychange" + keyed + " --new-key " + RandomKeyText(key_digits) +
               " --ken A5 --krn 3 --key-type 2 --ti 5 --rollover" +
               (with_sgc ? " --sgc 123456" : ""),
           key_change, expected);

      const std::string control = Hex(static_cast<std::uint32_t>(RandomInt(0, 0xFFFFFF)), 6);
      const std::string drn = round % 2 == 0 ? "11" : "13";
      Make("test --control " + control + " --subclass 1 --drn-digits " + drn,
           {{{"class", "1"}, {"subclass", "1"}, {"control", control}}}, expected);

      const std::string token_class = std::to_string(RandomInt(0, 3));
      const std::string data = BytesToHexText(RandomBytes<6>());
      Make("raw --class " + token_class + " --data " + data + keyed,
           {{{"class", token_class}, {"data_block", data}}}, expected);

      std::string tokens;
      for (const Expectation& e : expected) tokens += " " + e.token;
      const ToolResult decoded = RunTool("decode" + keyed + " --drn-digits " + drn + tokens);
      ASSERT_EQ(decoded.status, 0) << (decoded.err.empty() ? "" : decoded.err.front());
      ASSERT_EQ(decoded.out.size(), expected.size());
      for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(JsonValue(decoded.out[i], "token"), expected[i].token);
        for (const auto& [name, value] : expected[i].fields) {
          const std::string shown = JsonValue(decoded.out[i], name);
          // data_block holds D0-D7; the raw data gave D0-D5.
          EXPECT_EQ(name == "data_block" ? shown.substr(0, 12) : shown, value)
              << name << " in " << decoded.out[i];
        }
      }
    }
  }
}

TEST(TokenToolTest, HelpAndVersionAnswerWithStatusZero) {
  struct Case {
    const char* arguments;
    const char* first_line;
    const char* explains;  // an option the help must explain
  };
  const Case cases[] = {
      {"--help", "Usage: ardvane-token COMMAND [OPTION]...", "make credit"},
      {"-h", "Usage: ardvane-token COMMAND [OPTION]...", "--version"},
      {"decode --help", "Usage: ardvane-token decode", "--drn-digits 11|13"},
      {"make credit --help", "Usage: ardvane-token make credit", "250 is 25.0 kWh"},
      {"make credit --ea 07 --help", "Usage: ardvane-token make credit", "minutes from the base"},
      {"make management --help", "Usage: ardvane-token make management", "--value-raw N"},
      {"make keychange --help", "Usage: ardvane-token make keychange", "--key-type N"},
      {"make test --help", "Usage: ardvane-token make test", "--control HEX"},
      {"make raw -h", "Usage: ardvane-token make raw", "--data HEX"},
  };
  for (const Case& c : cases) {
    const ToolResult result = RunTool(c.arguments);
    EXPECT_EQ(result.status, 0) << c.arguments;
    EXPECT_TRUE(result.err.empty()) << c.arguments;
    ASSERT_FALSE(result.out.empty()) << c.arguments;
    EXPECT_TRUE(result.out.front().starts_with(c.first_line)) << result.out.front();
    bool explained = false;
    for (const std::string& line : result.out)
      explained = explained || line.find(c.explains) != std::string::npos;
    EXPECT_TRUE(explained) << c.arguments;
  }
  const ToolResult version = RunTool("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::vector<std::string>{"ardvane-token 1.0.0"});
}

TEST(TokenToolTest, BadInputExitsTwoWithOneLineOnStderr) {
  const std::string key = " --ea 07 --key 0123456789ABCDEF";
  const std::string bad[] = {
      "",
      "encode",
      "decode --ea 07 --key 0123456789ABCDE 12345678901234567890",
      "decode --ea 11 --key 0123456789ABCDEF 12345678901234567890",
      "decode --ea 07 --key 0123456789ABCDEG 12345678901234567890",
      "decode --ea 08 --key 0123456789ABCDEF 12345678901234567890",
      "decode" + key + " 1234567890123456789A",
      "decode" + key + " 1234567890123456789",
      "decode" + key + " '1234 5678 9012 3456 789'",
      "decode" + key,
      "decode --key 0123456789ABCDEF 12345678901234567890",
      "make credit" + key + " --subclass 0 --tid 1",
      "make credit" + key + " --subclass 0 --tid 1 --amount 5 --amount-raw 5",
      "make credit" + key + " --subclass 0 --tid 1 --amount 16385",
      "make credit" + key + " --subclass 16 --tid 1 --amount-raw 5",
      "make credit" + key + " --subclass 0 --tid 1000000 --amount-raw 5",
      "make credit" + key + " --subclass 0 --tid 1 --amount-raw 65536",
      "make credit" + key + " --subclass 0 --tid 1 --amount-raw 5 --rnd 16",
      "make credit" + key + " --subclass 4 --tid 1 --amount 5 --rnd 1",
      "make credit" + key + " --subclass 0 --tid 1 --amount-raw -5",
      "make management" + key + " --subclass 3 --tid 1 --value-raw 5",
      "make keychange" + key + " --new-key 00 --ken 1 --krn 1 --key-type 1 --ti 1",
      "make keychange" + key + " --new-key 0123456789ABCDEF --ken 100 --krn 1 --key-type 1 --ti 1",
      "make keychange" + key + " --new-key 0123456789ABCDEF --ken 1 --krn 1 --key-type 4 --ti 1",
      "make test --control 1000000",
      "make test --control 1 --subclass 2",
      "make test --control 1 --drn-digits 12",
      "make raw --class 4 --data 000000000000" + key,
      "make raw --class 0 --data 0000000000" + key,
      "make raw --class 0 --data 000000000000",
      "make raw --class 0 --data 000000000000 extra" + key,
      "make raw --class 0 --data 000000000000 --colour red" + key,
      "make raw --class 0 --class 1 --data 000000000000" + key,
      "make raw --class 0 --data 000000000000 --key",
      "make raw --class 0 --data= " + key,
      "make test --control=1 --rollover",
      "make keychange" + key + " --new-key 0123456789ABCDEF --ken 1 --krn 1 --key-type 1 --ti 1 " +
          "--rollover=1",
      "make bake",
  };
  for (const std::string& arguments : bad) {
    const ToolResult result = RunTool(arguments);
    EXPECT_EQ(result.status, 2) << arguments;
    EXPECT_TRUE(result.out.empty()) << arguments;
    ASSERT_EQ(result.err.size(), 1u) << arguments;
    EXPECT_TRUE(result.err.front().starts_with("ardvane-token: ")) << result.err.front();
  }
}

}  // namespace
}  // namespace ardvane::crypto

// Runs the built ardvane-token: what `make` writes, `decode` reads back.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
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
#include "tools/token/token_identifier.h"

namespace ardvane::crypto {
namespace {

struct ToolResult {
  // Stays -1 when the command cannot be started or the tool did not exit normally.
  int status = -1;
  std::vector<std::string> out;
  std::vector<std::string> err;
};

// Splits a stream into lines without their newlines; a last line with no newline still counts.
std::vector<std::string> Lines(std::istream& in) {
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Runs ardvane-token with `arguments` (shell words made by the test itself).
ToolResult RunTool(const std::string& arguments) {
  // The tool is taken from the directory in ARDVANE_BIN_DIR, or from the current directory when
  // that variable is unset.
  const char* bin_dir = std::getenv("ARDVANE_BIN_DIR");
  const std::filesystem::path tool =
      std::filesystem::path(bin_dir ? bin_dir : ".") / "ardvane-token";
  const std::filesystem::path err_path =
      std::filesystem::temp_directory_path() / ("ardvane-token-test-" + std::to_string(getpid()));
  // The whole command passes through the shell, so arguments split at spaces unless quoted, which
  // one bad-input case relies on.
  const std::string command = tool.string() + " " + arguments + " 2>" + err_path.string();
  ToolResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  std::string out;
  char buffer[4096];
  // Reads stdout to end of file before pclose, which then waits for the tool and returns its wait
  // status.
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int status = pclose(pipe);
  // WEXITSTATUS applies only when WIFEXITED holds; a tool ended by a signal is reported as -1.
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
  // A marker value so that a missing field fails the comparison and the field name is shown.
  if (start == std::string::npos) return "<missing>";
  std::size_t begin = start + marker.size();
  // For {"class":"0","rnd":10}, key class starts after the quote and stops at the next quote,
  // giving 0. Key rnd is unquoted and stops at the comma, giving 10.
  const bool quoted = line[begin] == '"';
  if (quoted) ++begin;
  const std::size_t end = line.find_first_of(quoted ? "\"" : ",}", begin);
  // If no end character is found, end is npos and substr takes the rest of the line.
  return line.substr(begin, end - begin);
}

// Writes value in upper-case hex, zero-padded to at least width digits: Hex(0x3A, 6) gives 00003A.
// Wider values are not cut.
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
  // Field name and the exact text its decoded JSON value must equal.
  std::vector<std::pair<std::string, std::string>> fields;
};

// Makes a token (or a key change set) and records what decoding must show.
void Make(const std::string& arguments,
          const std::vector<std::vector<std::pair<std::string, std::string>>>& fields,
          std::vector<Expectation>& expectations) {
  // The tool prints one token per line in order, so the i-th line is matched with the i-th field
  // list.
  const ToolResult made = RunTool("make " + arguments);
  // On failure the first stderr line is shown, which tells why the tool refused.
  ASSERT_EQ(made.status, 0) << arguments << (made.err.empty() ? "" : made.err.front());
  ASSERT_EQ(made.out.size(), fields.size()) << arguments;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    // Every token must come out as kTokenDigitCount bare digits, ready to be passed back as one
    // shell word.
    ASSERT_EQ(made.out[i].size(), kTokenDigitCount) << made.out[i];
    expectations.push_back({made.out[i], fields[i]});
    // Every made token must also decode with a passing CRC.
    expectations.back().fields.push_back({"crc_ok", "true"});
  }
}

std::string RandomKeyText(int digits) {
  // 16 random bytes give 32 hex digits. The first 16 make an EA 07 key and all 32 an EA 11 key, as
  // the test below picks.
  return BytesToHexText(RandomBytes<16>()).substr(0, static_cast<std::size_t>(digits));
}

TEST(TokenToolTest, DecodeReadsBackEveryMadeToken) {
  // Runs six rounds for each algorithm, each with a new key. Each round makes one token or set of
  // each kind and then decodes them all in one call with the same key options.
  for (const std::string ea : {"07", "11"}) {
    // EA 07 takes a 16-digit key and EA 11 a 32-digit key; the wrong length is refused in the
    // bad-input test.
    const int key_digits = ea == "07" ? 16 : 32;
    for (int round = 0; round < 6; ++round) {
      const std::string key = RandomKeyText(key_digits);
      // Every other round gives the values after an equals sign.
      const std::string keyed =
          round % 2 == 0 ? " --ea " + ea + " --key " + key : " --ea=" + ea + " --key=" + key;
      // A random 24-bit identifier written as six hex digits, the most --tid takes.
      const std::string tid = Hex(static_cast<std::uint32_t>(RandomInt(0, 0xFFFFFF)), 6);
      const std::string subclass = std::to_string(RandomInt(0, 15));
      // amount_raw and value_raw run from 0 to 65535; 65536 is refused in the bad-input test.
      const std::string raw = std::to_string(RandomInt(0, 0xFFFF));
      const std::string rnd = std::to_string(RandomInt(0, 15));
      std::vector<Expectation> expected;

      // A credit token given a raw field must decode to the same subclass, tid, raw value and rnd.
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
      // Subclasses 4 to 7 are treated as currency, and their field may go past 16 bits up to (11
      // << 14) - 1 = 180223.
      const bool currency = credit_subclass >= 4;
      const auto field =
          static_cast<std::uint32_t>(RandomInt(0, currency ? (11 << 14) - 1 : 0xFFFF));
      // DecodeTransferAmount gives the amount text that the field stands for, so --amount must
      // encode back to it exactly. Decode shows only the field's low 16 bits as amount_raw: field
      // 0x1ABCD shows 43981.
      const std::string amount = DecodeTransferAmount(field, currency);
      Make("credit" + keyed + " --subclass " + std::to_string(credit_subclass) + " --tid " + tid +
               " --amount " + amount,
           {{{"class", "0"}, {"amount", amount}, {"amount_raw", std::to_string(field & 0xFFFF)}}},
           expected);

      int management_subclass = RandomInt(0, 15);
      // make management refuses key change subclasses, so a drawn one is replaced by 10.
      if (IsKeyChangeSubclass(management_subclass)) management_subclass = 10;
      Make("management" + keyed + " --subclass " + std::to_string(management_subclass) + " --tid " +
               tid + " --value-raw " + raw,
           {{{"class", "2"},
             {"subclass", std::to_string(management_subclass)},
             {"tid", tid},
             {"amount_raw", raw}}},
           expected);

      const bool with_sgc = round % 2 == 0;
      // A key change set always gives subclasses 3 and 4; their rnd values 10 and 5 match the two
      // hex digits of --ken A5.
      std::vector<std::vector<std::pair<std::string, std::string>>> key_change = {
          {{"class", "2"}, {"subclass", "3"}, {"rnd", "10"}},
          {{"class", "2"}, {"subclass", "4"}, {"rnd", "5"}}};
      // A subclass 8 token comes with EA 11 or when --sgc is given, and a subclass 9 token only
      // with EA 11. An EA 07 set therefore has 2 or 3 tokens and an EA 11 set has 4, which Make
      // checks against the line count.
      if (ea == "11" || with_sgc) key_change.push_back({{"class", "2"}, {"subclass", "8"}});
      if (ea == "11") key_change.push_back({{"class", "2"}, {"subclass", "9"}});
      Make("keychange" + keyed + " --new-key " + RandomKeyText(key_digits) +
               " --ken A5 --krn 3 --key-type 2 --ti 5 --rollover" +
               (with_sgc ? " --sgc 123456" : ""),
           key_change, expected);

      const std::string control = Hex(static_cast<std::uint32_t>(RandomInt(0, 0xFFFFFF)), 6);
      // Test tokens take no key. The same DRN digit count, 11 on even rounds and 13 on odd, is
      // passed to the decode call below.
      const std::string drn = round % 2 == 0 ? "11" : "13";
      Make("test --control " + control + " --subclass 1 --drn-digits " + drn,
           {{{"class", "1"}, {"subclass", "1"}, {"control", control}}}, expected);

      const std::string token_class = std::to_string(RandomInt(0, 3));
      const std::string data = BytesToHexText(RandomBytes<6>());
      // The key options come after --data here, so options are taken in any order.
      Make("raw --class " + token_class + " --data " + data + keyed,
           {{{"class", token_class}, {"data_block", data}}}, expected);

      std::string tokens;
      for (const Expectation& e : expected) tokens += " " + e.token;
      // All tokens of the round go into one decode call, which must print one JSON line per token
      // in the same order.
      const ToolResult decoded = RunTool("decode" + keyed + " --drn-digits " + drn + tokens);
      ASSERT_EQ(decoded.status, 0) << (decoded.err.empty() ? "" : decoded.err.front());
      ASSERT_EQ(decoded.out.size(), expected.size());
      for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(JsonValue(decoded.out[i], "token"), expected[i].token);
        // Each expected field is looked up by name, so extra fields in the JSON line are allowed.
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
  // Help must work for the tool and for each command, with -h as well as --help, and even after
  // other options, as in the --ea 07 case.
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
    // Help succeeds with nothing on stderr, begins with the command's usage line, and names the
    // given option on some line.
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
  // --version prints exactly one line.
  EXPECT_EQ(version.out, std::vector<std::string>{"ardvane-token 1.0.0"});
}

TEST(TokenToolTest, BadInputExitsTwoWithOneLineOnStderr) {
  const std::string key = " --ea 07 --key 0123456789ABCDEF";
  // Each case must fail with status 2, nothing on stdout and one stderr line. The cases cover a
  // missing or unknown command, malformed keys, tokens or algorithm numbers, and missing, clashing
  // or out-of-range options. They also cover stray words, unknown or repeated options, options a
  // command does not take, a missing value and a flag given a value. The grouped token is
  // single-quoted so the shell passes it as one argument.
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
    // The message always starts with the tool's name and a colon.
    EXPECT_TRUE(result.err.front().starts_with("ardvane-token: ")) << result.err.front();
  }
}

// 2026-12-13 10:00:42 UTC, the clock of the "now" cases: past 1993's identifiers.
std::chrono::sys_seconds TestNow() {
  using namespace std::chrono;
  // A fixed clock for ReadTokenIdentifier, so the "now" cases do not depend on when the test runs.
  return sys_days(year(2026) / December / 13) + hours(10) + seconds(42);
}

TEST(TokenToolTest, TokenIdentifierComesFromHexNowOrUtcTime) {
  struct Case {
    const char* text;
    int base_year;
    std::optional<std::uint32_t> identifier;
    std::string error;  // when there is no identifier
  };
  // The time in this message is TestNow cut to the minute; its 42 seconds do not show.
  const std::string past_1993 =
      "2026-12-13T10:00 is past the identifiers of base year 1993 (they ran out after 2024-11-24 "
      "at 20:15); keys rolled over use base year 2014: --base-year 2014";
  const std::string shape =
      "--tid must be 1 to 6 hexadecimal digits, now or a UTC time YYYY-MM-DDTHH:MM";
  // An identifier counts minutes from the start of the base year. The 3680640 case is 2556 days of
  // 1440 minutes after the start of 1993. 0xFFFFFF = 16777215 is the last minute that fits, so the
  // minute after it is refused. Both "now" and the literal time give 6810360 on base 2014. Only
  // lower-case now and a real calendar time with hours 00 to 23, a T and no suffix are accepted.
  const Case cases[] = {
      {"5A45B0", 1993, 0x5A45B0, ""},
      {"0", 2014, 0, ""},
      {"FFFFFF", 1993, 0xFFFFFF, ""},
      {"now", 1993, std::nullopt, past_1993},
      {"now", 2014, 6810360, ""},
      {"2000-01-01T00:00", 1993, 3680640, ""},
      {"1993-01-01T00:00", 1993, 0, ""},
      {"2024-11-24T20:15", 1993, 0xFFFFFF, ""},
      {"2024-11-24T20:16", 1993, std::nullopt,
       "2024-11-24T20:16 is past the identifiers of base year 1993"},
      {"2026-12-13T10:00", 1993, std::nullopt, past_1993},
      {"2026-12-13T10:00", 2014, 6810360, ""},
      {"2013-12-31T23:59", 2014, std::nullopt,
       "2013-12-31T23:59 is before the identifiers of base year 2014 (they start on 2014-01-01 "
       "at 00:00); keys not rolled over use base year 1993: --base-year 1993"},
      {"1992-12-31T23:59", 1993, std::nullopt,
       "1992-12-31T23:59 is before the identifiers of base year 1993 (they start on 1993-01-01 "
       "at 00:00)"},
      {"2045-11-24T20:15", 2014, 0xFFFFFF, ""},
      {"1000000", 1993, std::nullopt, shape},
      {"", 1993, std::nullopt, shape},
      {"NOW", 1993, std::nullopt, shape},
      {"2024-02-30T00:00", 1993, std::nullopt, shape},
      {"2024-06-01T24:00", 1993, std::nullopt, shape},
      {"2024-06-01 12:00", 1993, std::nullopt, shape},
      {"2024-06-01T12:00Z", 1993, std::nullopt, shape},
  };
  for (const Case& c : cases) {
    const tools::TokenIdentifierReading reading =
        tools::ReadTokenIdentifier(c.text, c.base_year, TestNow());
    EXPECT_EQ(reading.identifier, c.identifier) << c.text << " " << c.base_year;
    if (!c.identifier) {
      // Only the start of the error is compared, so the 20:16 case may carry more text after it.
      EXPECT_TRUE(reading.error.starts_with(c.error)) << reading.error;
      // A time past 1993's identifiers always points to 2014.
      if (reading.error.find("past the identifiers of base year 1993") != std::string::npos) {
        // Wherever a reading runs past base year 1993, the message must point to --base-year 2014.
        EXPECT_NE(reading.error.find("--base-year 2014"), std::string::npos) << reading.error;
      }
    }
  }
}

TEST(TokenToolTest, MadeTokensCarryTheIdentifierOfTheirTime) {
  const std::string keyed = " --ea 07 --key 0123456789ABCDEF";
  const std::string credit = "make credit" + keyed + " --subclass 0 --amount 125";
  // Here the options use the equals form; the management token below uses separate words.
  const ToolResult dated = RunTool(credit + " --tid=2026-12-13T10:00 --base-year=2014");
  ASSERT_EQ(dated.status, 0) << (dated.err.empty() ? "" : dated.err.front());
  const ToolResult managed =
      RunTool("make management" + keyed +
              " --subclass 0 --value-raw 5 --tid 2000-01-01T00:00 --base-year 1993");
  ASSERT_EQ(managed.status, 0) << (managed.err.empty() ? "" : managed.err.front());

  using namespace std::chrono;
  // Real-clock minutes since the start of 2014, read just before and just after making the token,
  // bound the identifier that "now" must give even if a minute boundary passes in between.
  const auto minutes_since_2014 = [] {
    return floor<minutes>(system_clock::now() - sys_days(year(2014) / January / 1)).count();
  };
  const auto before = minutes_since_2014();
  const ToolResult now = RunTool(credit + " --tid now --base-year 2014");
  const auto after = minutes_since_2014();
  ASSERT_EQ(now.status, 0) << (now.err.empty() ? "" : now.err.front());

  // One decode call reads all three tokens; they are made with the same key, and decode prints
  // their lines in argument order.
  const ToolResult decoded = RunTool("decode" + keyed + " " + dated.out.at(0) + " " +
                                     managed.out.at(0) + " " + now.out.at(0));
  ASSERT_EQ(decoded.out.size(), 3u);
  // 0x67EAF8 is 6810360 and 0x382980 is 3680640, the identifiers ReadTokenIdentifier gives for
  // these times above; decode shows tid in hex.
  EXPECT_EQ(JsonValue(decoded.out[0], "tid"), "67EAF8");
  EXPECT_EQ(JsonValue(decoded.out[0], "amount"), "125");
  EXPECT_EQ(JsonValue(decoded.out[1], "tid"), "382980");
  // The tid text is hex, so it is parsed in base 16 before being compared with the minute counts.
  const auto now_tid = std::stoll(JsonValue(decoded.out[2], "tid"), nullptr, 16);
  EXPECT_GE(now_tid, before);
  EXPECT_LE(now_tid, after);

  // Without --base-year the base is 1993, whose identifiers this time is past. make refuses with
  // the reading's error after the tool prefix.
  const ToolResult past = RunTool(credit + " --tid 2026-12-13T10:00");
  EXPECT_EQ(past.status, 2);
  EXPECT_EQ(past.err,
            std::vector<std::string>{
                "ardvane-token: 2026-12-13T10:00 is past the identifiers of base year 1993 (they "
                "ran out after 2024-11-24 at 20:15); keys rolled over use base year 2014: "
                "--base-year 2014"});
  // Only 1993 and 2014 are accepted as base years.
  const ToolResult bad_year = RunTool(credit + " --tid now --base-year 2000");
  EXPECT_EQ(bad_year.err,
            std::vector<std::string>{"ardvane-token: --base-year must be 1993 or 2014"});
}

TEST(TokenToolTest, AmountRefusalNamesTheUnitsAndTheNearestAmounts) {
  const std::string credit = "make credit --ea 07 --key 0123456789ABCDEF --tid 1 --subclass ";
  struct Case {
    std::string arguments;
    std::string error;
  };
  // An amount the field cannot carry is refused, naming its value in units (the amount divided by
  // ten) and the amounts that can be carried on each side. Above the largest for non-currency
  // subclass 0 only that largest is named, while currency subclass 4 still has one above it, 1000
  // further on.
  const Case cases[] = {
      {"0 --amount 100001",
       "--amount 100001 (10000.1 units) cannot be carried exactly; the nearest are 99994 (9999.4 "
       "units) and 100004 (10000.4 units)"},
      {"0 --amount=16385",
       "--amount 16385 (1638.5 units) cannot be carried exactly; the nearest are 16384 (1638.4 "
       "units) and 16394 (1639.4 units)"},
      {"0 --amount 18201625",
       "--amount 18201625 (1820162.5 units) cannot be carried exactly; the largest is 18201624 "
       "(1820162.4 units)"},
      {"4 --amount 18201625",
       "--amount 18201625 (1820162.5 units) cannot be carried exactly; the nearest are 18201624 "
       "(1820162.4 units) and 18202624 (1820262.4 units)"},
  };
  for (const Case& c : cases) {
    const ToolResult result = RunTool(credit + c.arguments);
    EXPECT_EQ(result.status, 2) << c.arguments;
    // Each refusal must be exactly one stderr line, the message after the tool prefix.
    EXPECT_EQ(result.err, std::vector<std::string>{"ardvane-token: " + c.error}) << c.arguments;
  }
}

}  // namespace
}  // namespace ardvane::crypto

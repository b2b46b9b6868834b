/*
 * Checks how CommandLine turns argument lists into ProgramOptions: every option, both value forms,
 * the listen and http addresses, and the one-line error for each refused argument or combination.
 * Ok() tells whether parsing succeeded, and Error() holds the text when it did not.
 */
#include "platform/command_line.h"

#include <gtest/gtest.h>

#include <functional>

namespace ardvane {
namespace {

TEST(CommandLineTest, ReadsEveryOption) {
  // Mixes both value forms and two --port entries. The page name StartupTab is stored as
  // Page::kMeterPanel.
  const CommandLine line({"--workdir", "/tmp/bench", "--headless", "--virtual-time", "--script=-",
                          "--serial-device", "/dev/pts/3", "--port", "3=/dev/ttyUSB0",
                          "--port=12=/dev/ttyACM1", "--page", "StartupTab"});
  ASSERT_TRUE(line.Ok()) << line.Error();
  const ProgramOptions& options = line.Options();
  EXPECT_EQ(options.workdir, "/tmp/bench");
  EXPECT_TRUE(options.headless);
  EXPECT_TRUE(options.virtual_time);
  EXPECT_EQ(options.script, "-");
  EXPECT_EQ(options.serial_device, "/dev/pts/3");
  EXPECT_EQ(options.ports, (std::map<int, std::string>{{3, "/dev/ttyUSB0"}, {12, "/dev/ttyACM1"}}));
  EXPECT_EQ(options.page, Page::kMeterPanel);
  EXPECT_FALSE(options.help);

  // A bare port 0 for --listen gets the loopback host.
  const CommandLine bench({"--listen", "0", "--trace=-", "--control", "meter.sock"});
  ASSERT_TRUE(bench.Ok()) << bench.Error();
  EXPECT_EQ(bench.Options().listen->host, "127.0.0.1");
  EXPECT_EQ(bench.Options().listen->port, 0);
  EXPECT_EQ(bench.Options().trace, "-");
  EXPECT_EQ(bench.Options().control, "meter.sock");

  // An upper-case .PNG extension is accepted, and without --headless the window is used.
  const CommandLine window({"--screenshot", "shot.PNG"});
  ASSERT_TRUE(window.Ok()) << window.Error();
  EXPECT_EQ(window.Options().screenshot, "shot.PNG");
  EXPECT_FALSE(window.Options().headless);
}

// Each value is given once after a space and once after '=', and must come back unchanged.
TEST(CommandLineTest, TakesAValueAfterASpaceOrAnEqualsSign) {
  struct Case {
    std::string name;
    std::string value;
    std::function<std::string(const ProgramOptions&)> stored;
  };
  // '/tmp/a=b' and '12=/dev/ttyACM1' contain '=', so only the first '=' after the option name may
  // separate it from its value.
  const std::vector<Case> cases = {
      {"--workdir", "/tmp/a=b", [](const ProgramOptions& o) { return o.workdir; }},
      {"--script", "-", [](const ProgramOptions& o) { return o.script; }},
      {"--serial-device", "/dev/pts/3", [](const ProgramOptions& o) { return o.serial_device; }},
      {"--port", "12=/dev/ttyACM1", [](const ProgramOptions& o) { return "12=" + o.ports.at(12); }},
      {"--page", "TrafficTab",
       [](const ProgramOptions& o) { return PageControl::PageName(*o.page); }},
      {"--listen", "[::1]:5000",
       [](const ProgramOptions& o) {
         // The host is stored without brackets, so they are put back before comparing with the
         // given text.
         return "[" + o.listen->host + "]:" + std::to_string(o.listen->port);
       }},
      {"--trace", "trace.jsonl", [](const ProgramOptions& o) { return o.trace; }},
      {"--control", "meter.sock", [](const ProgramOptions& o) { return o.control; }},
  };
  for (const Case& c : cases) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{c.name, c.value}, {c.name + "=" + c.value}}) {
      const CommandLine line(args);
      ASSERT_TRUE(line.Ok()) << args.front() << ": " << line.Error();
      EXPECT_EQ(c.stored(line.Options()), c.value) << args.front();
    }
  }
  // --fleet is read as a number; here it is combined with --headless and --listen.
  const CommandLine fleet({"--headless", "--listen=0", "--fleet=12"});
  ASSERT_TRUE(fleet.Ok()) << fleet.Error();
  EXPECT_EQ(fleet.Options().fleet, 12);
}

TEST(CommandLineTest, ListenTakesAnAddressAndAPort) {
  struct Case {
    const char* value;
    const char* host;
    int port;
  };
  const Case cases[] = {
      {"5000", "127.0.0.1", 5000},           {"0.0.0.0:65535", "0.0.0.0", 65535},
      {"localhost:7", "127.0.0.1", 7},       {"[::1]:5000", "::1", 5000},
      {"192.168.1.20:0", "192.168.1.20", 0},
  };
  for (const Case& c : cases) {
    const CommandLine line({"--listen", c.value});
    ASSERT_TRUE(line.Ok()) << c.value << ": " << line.Error();
    EXPECT_EQ(line.Options().listen->host, c.host) << c.value;
    EXPECT_EQ(line.Options().listen->port, c.port) << c.value;
    // --http reads its address by the same rules; beyond loopback it wants a token.
    const CommandLine http({"--http", c.value, "--http-token", "token.txt"});
    ASSERT_TRUE(http.Ok()) << c.value << ": " << http.Error();
    EXPECT_EQ(http.Options().http->host, c.host) << c.value;
    EXPECT_EQ(http.Options().http->port, c.port) << c.value;
    EXPECT_EQ(http.Options().http_token, "token.txt");
  }
}

// Each refusal is one exact line. The cases cover unknown or stray arguments, missing or unwanted
// values, and an empty value after '='. They also cover counts and port numbers out of range,
// option pairs that conflict or depend on each other, and wildcard --http addresses without a
// token file.
TEST(CommandLineTest, RefusesBadArgumentsWithOneLine) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const std::vector<Case> cases = {
      {{"--frobnicate"}, "unknown option '--frobnicate'"},
      {{"bench"}, "unexpected argument 'bench'"},
      {{"--workdir"}, "option '--workdir' needs a value"},
      {{"--script="}, "option '--script' needs a value"},
      {{"--headless=yes"}, "option '--headless' takes no value"},
      {{"-x"}, "unknown option '-x'"},
      {{"--fleet=0"}, "--fleet wants a number of meters from 1 to 10000, not '0'"},
      {{"--port", "0=/dev/ttyS0"}, "--port wants N=PATH with N from 1 to 99, not '0=/dev/ttyS0'"},
      {{"--port", "100=/dev/x"}, "--port wants N=PATH with N from 1 to 99, not '100=/dev/x'"},
      {{"--port", "3"}, "--port wants N=PATH with N from 1 to 99, not '3'"},
      {{"--port", "a=/dev/x"}, "--port wants N=PATH with N from 1 to 99, not 'a=/dev/x'"},
      {{"--virtual-time"}, "--virtual-time needs --headless"},
      {{"--user-data", "--workdir", "d"}, "--user-data and --workdir name two working directories"},
      {{"--headless", "--screenshot", "a.png"},
       "--screenshot draws the window and cannot be used with --headless"},
      {{"--screenshot", "a.jpg"}, "--screenshot wants a .png file, not 'a.jpg'"},
      {{"--page", "Panel"},
       "--page wants StartupTab, MeterSettingsTab, HomeTab or TrafficTab, not 'Panel'"},
      {{"--listen", "65536"},
       "--listen wants [HOST:]PORT with an IP address and a port from 0 to 65535, not '65536'"},
      {{"--listen", "meter.example:80"},
       "--listen wants [HOST:]PORT with an IP address and a port from 0 to 65535, not "
       "'meter.example:80'"},
      {{"--listen", "127.0.0.1:"},
       "--listen wants [HOST:]PORT with an IP address and a port from 0 to 65535, not "
       "'127.0.0.1:'"},
      {{"--listen", "0", "--serial-device", "/dev/pts/3"},
       "--listen serves the link itself and cannot be used with --serial-device or --port"},
      {{"--http", "80000"},
       "--http wants [HOST:]PORT with an IP address and a port from 0 to 65535, not '80000'"},
      {{"--http", "0.0.0.0:8080"},
       "--http on 0.0.0.0, which other machines can reach, needs --http-token FILE"},
      {{"--http", "[::]:8080"},
       "--http on ::, which other machines can reach, needs --http-token FILE"},
      {{"--http-token", "token.txt"}, "--http-token needs --http"},
  };
  for (const Case& c : cases) {
    const CommandLine line(c.args);
    // The error text has no 'ardvane: ' prefix; the end-to-end test shows the program printing it
    // with that prefix.
    EXPECT_FALSE(line.Ok()) << c.error;
    EXPECT_EQ(line.Error(), c.error);
  }
}

}  // namespace
}  // namespace ardvane

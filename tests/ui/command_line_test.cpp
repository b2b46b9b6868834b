/*
 * Tests CommandLine's parsing of program arguments into ProgramOptions. A value can follow its
 * option as the next argument or after '='. Flags refuse values, --port fills a map keyed by port
 * number, and combinations are checked. Each bad argument list yields one error line, compared
 * word for word.
 */
#include "platform/command_line.h"

#include <gtest/gtest.h>

namespace ardvane {
namespace {

TEST(CommandLineTest, ReadsEveryOption) {
  // A value may come as the next argument or after '='. "--port=12=/dev/ttyACM1" splits only at
  // the first '=', and "--page StartupTab" maps to Page::kMeterPanel.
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

  // --screenshot without --headless is accepted, and the ".PNG" extension is matched regardless of
  // case.
  const CommandLine window({"--screenshot", "shot.PNG"});
  ASSERT_TRUE(window.Ok()) << window.Error();
  EXPECT_EQ(window.Options().screenshot, "shot.PNG");
  EXPECT_FALSE(window.Options().headless);
}

TEST(CommandLineTest, RefusesBadArgumentsWithOneLine) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // Port numbers must be 1 to 99 with a path after '='. --virtual-time needs --headless,
  // --screenshot excludes it, --page takes only the three listed names, and an empty value after
  // '=' counts as missing.
  const std::vector<Case> cases = {
      {{"--frobnicate"}, "unknown option '--frobnicate'"},
      {{"bench"}, "unexpected argument 'bench'"},
      {{"--workdir"}, "option '--workdir' needs a value"},
      {{"--script="}, "option '--script' needs a value"},
      {{"--headless=yes"}, "option '--headless' takes no value"},
      {{"--port", "0=/dev/ttyS0"}, "--port wants N=PATH with N from 1 to 99, not '0=/dev/ttyS0'"},
      {{"--port", "100=/dev/x"}, "--port wants N=PATH with N from 1 to 99, not '100=/dev/x'"},
      {{"--port", "3"}, "--port wants N=PATH with N from 1 to 99, not '3'"},
      {{"--port", "a=/dev/x"}, "--port wants N=PATH with N from 1 to 99, not 'a=/dev/x'"},
      {{"--virtual-time"}, "--virtual-time needs --headless"},
      {{"--headless", "--screenshot", "a.png"},
       "--screenshot draws the window and cannot be used with --headless"},
      {{"--screenshot", "a.jpg"}, "--screenshot wants a .png file, not 'a.jpg'"},
      {{"--page", "Panel"}, "--page wants StartupTab, MeterSettingsTab or HomeTab, not 'Panel'"},
  };
  for (const Case& c : cases) {
    const CommandLine line(c.args);
    // The expected error is streamed on failure so a case that parses reports which case it was.
    EXPECT_FALSE(line.Ok()) << c.error;
    EXPECT_EQ(line.Error(), c.error);
  }
}

}  // namespace
}  // namespace ardvane

/*
 * Runs the built ardvane program as a child process and checks its behaviour from the outside:
 * exit status, standard output and standard error. The tests cover scripts, screenshots, signals,
 * the working-directory lock, command-line answers, trace refusals and a pseudo-terminal serial
 * port. Each test uses its own temporary working directory, so runs never share settings files.
 * ChildProcess is used directly where a test must act while the program still runs, and RunArdvane
 * where only the finished result matters.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "child_process.h"
#include "pseudo_terminal.h"
#include "support/temp_dir.h"

namespace ardvane::testing {
namespace {

// The three settings files a started run writes into its working directory; tests that expect a
// successful start check for all of them. 24 characters hold the longest name with its terminator.
const char kFiles[][24] = {"ardv2.INI", "ardv2_cts_defaults.INI", "ardv2_TID_file.INI"};

// A path counts as present only when it opens for reading.
bool Exists(const std::string& path) { return std::ifstream(path).good(); }

// The same script must print the same text with and without a window, and both modes must write
// the settings files.
TEST(ArdvaneTest, RunsAScriptHeadlessAndInTheWindow) {
  const std::string script =
      "# a fresh meter\n"
      "print PageControl1\n"
      "print StatusBar1\n"
      "print MeterLabel\n"
      "page StartupTab\n"
      "print PageControl1\n"
      "set TokenEntryBox 1234 5678\n"
      "print TokenEntryBox\n"
      "click TokenEntryTickBox\n"
      "print TokenEntryTickBox\n"
      "select TokenCarrierBox 2\n"
      "print TokenCarrierBox\n"
      "wait 10\n";
  // Clicking the tick box prints a message instead of changing it, so the box still reads 0
  // afterwards.
  const std::string printed =
      "PageControl1=HomeTab\n"
      "StatusBar1= ComPort disabled||||\n"
      "MeterLabel=Electricity Meter (kWh)\n"
      "PageControl1=StartupTab\n"
      "TokenEntryBox=1234 5678\n"
      "TokenEntryTickBox=0\n"
      "message: VTC=08 not yet implemented\n"
      "TokenCarrierBox=1\n";
  // The empty mode runs with the window. The loop appends only a non-empty mode, so no empty
  // argument is passed.
  for (const char* mode : {"--headless", ""}) {
    TempDir dir;
    std::vector<std::string> args = {"--script", "-", "--workdir", dir.Path().string()};
    if (*mode != '\0') args.push_back(mode);
    const RunResult run = RunArdvane(args, script);
    EXPECT_EQ(run.status, 0) << mode << run.err;
    EXPECT_EQ(run.out, printed) << mode;
    for (const char* file : kFiles) EXPECT_TRUE(Exists(dir.File(file))) << mode << file;
  }
}

TEST(ArdvaneTest, StopsAtAnInvalidScriptLine) {
  TempDir dir;
  const std::string script_path = dir.File("procedure.txt");
  WriteFileText(script_path, "print UnitLabel\n\njump CreditDisplay\nprint MeterLabel\n");
  const RunResult run =
      RunArdvane({"--headless", "--script", script_path, "--workdir", dir.Path().string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "UnitLabel=kWh\n");
  EXPECT_EQ(run.err, "line 3: unknown action 'jump'\n");
}

TEST(ArdvaneTest, RunsTimersOnVirtualTime) {
  TempDir dir;
  // A day of simulated time passes at once.
  const RunResult run = RunArdvane(
      {"--headless", "--virtual-time", "--script", "-", "--workdir", dir.Path().string()},
      "wait 86400000\nprint PageControl1\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "PageControl1=HomeTab\n");
}

// With --screenshot and no --headless, the window is drawn and saved. The first eight bytes of the
// file must be the PNG signature.
TEST(ArdvaneTest, ScreenshotCreatesTheSettingsFilesAndAPicture) {
  TempDir dir;
  const std::string picture = dir.File("window.png");
  const RunResult run = RunArdvane(
      {"--screenshot", picture, "--workdir", dir.Path().string(), "--page", "StartupTab"});
  EXPECT_EQ(run.status, 0) << run.err;
  // Nothing on stderr: no warnings of the platform that no one sees.
  EXPECT_EQ(run.err, "");
  for (const char* file : kFiles) EXPECT_TRUE(Exists(dir.File(file))) << file;
  EXPECT_EQ(ReadFileText(picture).substr(0, 8), "\x89PNG\r\n\x1a\n");
}

// Both modes end with status 1 when ardv2.INI is a directory. Headless reports the message on
// standard output and the window mode on standard error, and no picture is written.
TEST(ArdvaneTest, EndsWithStatusOneWhenTheSettingsCannotBeCreated) {
  TempDir dir;
  // A directory where the main settings file belongs cannot be written as a file.
  std::filesystem::create_directory(dir.File("ardv2.INI"));
  const std::string picture = dir.File("window.png");
  const RunResult headless = RunArdvane(
      {"--headless", "--script", "-", "--workdir", dir.Path().string()}, "print MeterLabel\n");
  EXPECT_EQ(headless.status, 1);
  EXPECT_EQ(headless.out, "message: Could Not Create INI Files!\n");
  const RunResult window = RunArdvane({"--screenshot", picture, "--workdir", dir.Path().string()});
  EXPECT_EQ(window.status, 1);
  EXPECT_NE(window.err.find("message: Could Not Create INI Files!\n"), std::string::npos);
  EXPECT_FALSE(Exists(picture));
}

// Without --script the headless program keeps running. The test waits for its startup line on
// standard error before signalling, so the signal arrives after startup, and it expects status 0
// for both signals.
TEST(ArdvaneTest, HeadlessEndsWellOnSigtermAndSigint) {
  for (int signal_number : {SIGTERM, SIGINT}) {
    TempDir dir;
    ChildProcess child({"--headless", "--workdir", dir.Path().string()}, "");
    ASSERT_TRUE(child.WaitForError("running headless")) << child.Err();
    // A fresh meter's port is off: a hint says how to switch it on.
    EXPECT_NE(child.Err().find("\"check CommPortEnabled 1\""), std::string::npos) << child.Err();
    child.Signal(signal_number);
    EXPECT_EQ(child.Wait(), 0) << signal_number;
  }
}

// While the first meter holds the working directory, a second one is refused in both modes.
// Headless reports on standard output with an 'error: ' prefix, and the window mode on standard
// error. The refusal is matched only up to the process number, which varies from run to run.
TEST(ArdvaneTest, SecondMeterOnTheSameDirectoryIsRefused) {
  TempDir dir;
  ChildProcess first({"--headless", "--workdir", dir.Path().string()}, "");
  ASSERT_TRUE(first.WaitForError("running headless")) << first.Err();
  const RunResult headless =
      RunArdvane({"--headless", "--script", "-", "--workdir", dir.Path().string()}, "");
  EXPECT_EQ(headless.status, 1);
  const std::string refusal = "The working directory " + dir.Path().string() +
                              " is in use by another Ardvane (process ";
  EXPECT_NE(headless.out.find("error: " + refusal), std::string::npos) << headless.out;
  const RunResult window = RunArdvane({"--screenshot", dir.File("window.png"), "--workdir",
                                       dir.Path().string()});
  EXPECT_EQ(window.status, 1);
  EXPECT_NE(window.err.find(refusal), std::string::npos) << window.err;
  first.Signal(SIGTERM);
  EXPECT_EQ(first.Wait(), 0);
  // The lock went with the first meter.
  EXPECT_EQ(RunArdvane({"--headless", "--script", "-", "--workdir", dir.Path().string()}, "")
                .status,
            0);
}

// Usage errors end with status 2 and one line on standard error that begins with 'ardvane: '. The
// first argument labels each failing case.
TEST(ArdvaneTest, AnswersTheCommandLine) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;
  };
  const std::vector<Case> cases = {
      {{"--version"}, 0, "ardvane 1.0.0\n", ""},
      {{"--frobnicate"}, 2, "", "ardvane: unknown option '--frobnicate' (see ardvane --help)\n"},
      {{"--virtual-time"},
       2,
       "",
       "ardvane: --virtual-time needs --headless (see ardvane --help)\n"},
      {{"--headless", "--workdir", "/no/such/dir"},
       2,
       "",
       "ardvane: the working directory '/no/such/dir' does not exist\n"},
      {{"--headless", "--workdir", "/dev/null"},
       2,
       "",
       "ardvane: the working directory '/dev/null' is a file, not a directory\n"},
      {{"--headless", "--script", "/no/such/script"},
       2,
       "",
       "ardvane: cannot read the script '/no/such/script'\n"},
  };
  for (const Case& c : cases) {
    const RunResult run = RunArdvane(c.args);
    EXPECT_EQ(run.status, c.status) << c.args[0];
    EXPECT_EQ(run.out, c.out) << c.args[0];
    EXPECT_EQ(run.err, c.err) << c.args[0];
  }
  // --help ends with status 0; only two option descriptions are looked for in its text.
  const RunResult help = RunArdvane({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--serial-device PATH"), std::string::npos);
  EXPECT_NE(help.out.find("shown NAME"), std::string::npos);
}

// Each trace path that is not a regular file is refused with status 2 before anything is printed.
// One fifo has a reader and one has none, so the refusal cannot depend on whether opening it for
// writing would succeed.
TEST(ArdvaneTest, RefusesATraceThatIsNotARegularFile) {
  TempDir dir;
  const std::string target = dir.File("notes.txt");
  WriteFileText(target, "keep me\n");
  std::filesystem::create_symlink(target, dir.File("link.jsonl"));
  ASSERT_EQ(mkfifo(dir.File("lonely.fifo").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(dir.File("read.fifo").c_str(), 0600), 0);
  // O_NONBLOCK lets the read end open without waiting for a writer. It stays open until after the
  // loop.
  const int reader = open(dir.File("read.fifo").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  std::filesystem::create_directory(dir.File("folder"));
  struct Case {
    std::string name;
    std::string reason;
  };
  const Case cases[] = {
      {"link.jsonl", "it is a symbolic link"},
      {"lonely.fifo", "it is not a regular file"},
      {"read.fifo", "it is not a regular file"},
      {"folder", "it is a directory"},
  };
  for (const Case& c : cases) {
    const std::string trace = dir.File(c.name);
    const RunResult run = RunArdvane(
        {"--headless", "--script", "-", "--workdir", dir.Path().string(), "--trace", trace},
        "print CreditDisplay\n");
    EXPECT_EQ(run.status, 2) << c.name;
    EXPECT_EQ(run.out, "") << c.name;
    EXPECT_EQ(run.err, "ardvane: cannot write the trace '" + trace + "': " + c.reason + "\n");
  }
  close(reader);
  // The symlink's target still holds its text, so the link was not followed and written through.
  EXPECT_EQ(ReadFileText(target), "keep me\n");
}

// Both ways of naming the serial device must give the same status bar. Nothing is sent on the
// master side, so the port reports Not Connected.
TEST(ArdvaneTest, OpensAPseudoTerminalAsItsSerialPort) {
  PseudoTerminal pty;
  ASSERT_FALSE(pty.SlaveName().empty());
  struct Case {
    std::vector<std::string> device_args;
  };
  const Case cases[] = {
      {{"--serial-device", pty.SlaveName()}},
      {{"--port", "1=" + pty.SlaveName()}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const std::string workdir = dir.Path().string();
    // The port is off in fresh settings, so a first run writes them and the flag is switched on
    // before the real run.
    ASSERT_TRUE(FirstStart(workdir, {{"CommPortEnabled=0", "CommPortEnabled=1"}}));

    std::vector<std::string> args = {"--headless", "--script", "-", "--workdir", workdir};
    args.insert(args.end(), c.device_args.begin(), c.device_args.end());
    const RunResult run = RunArdvane(args, "print StatusBar1\nprint ComPortBox\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "StatusBar1= ComPort: 1| BAUD: 9600| Not Connected ||\n"
              "ComPortBox=0\n")
        << c.device_args[0];
  }
}

}  // namespace
}  // namespace ardvane::testing

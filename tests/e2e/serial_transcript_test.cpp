#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "child_process.h"
#include "pseudo_terminal.h"
#include "support/temp_dir.h"
#include "support/test_tokens.h"

namespace ardvane::testing {
namespace {

// One request of the test system and the meter's exact reply.
struct Exchange {
  const char* what;
  std::string request;
  std::string reply;
};

// Requests as a test system frames them, with the BCC it computes.
std::string ReadRequest(const std::string& payload) { return "\x01R\x02" + payload + "\x03\x60"; }
std::string WriteRequest(const std::string& payload) { return "\x01W\x02" + payload + "\x03\x55"; }

TEST(SerialTranscriptTest, ATestSystemTalksToTheMeterOverAPseudoTerminal) {
  PseudoTerminal pty;
  ASSERT_FALSE(pty.SlaveName().empty());
  TempDir dir;
  const std::string workdir = dir.Path().string();
  ASSERT_TRUE(FirstStart(workdir, {{"CommPortEnabled=0", "CommPortEnabled=1"},
                                   {"[SUPPORT]\n", "[SUPPORT]\nFirmwareVersion=0102\n"}}));
  ChildProcess meter({"--headless", "--workdir", workdir, "--serial-device", pty.SlaveName()}, "");
  ASSERT_TRUE(meter.WaitForError("running headless")) << meter.Err();

  const std::string token = MakeCreditToken(0, 0x5A45B0, 100);
  const Exchange transcript[] = {
      {"sign-on", "/?!\r\n", "/M000102\r\n"},
      {"read 2000",
       "\x01R\x02"
       "20001\x03\x60",
       "\x02(02)\x03\x2A"},
      {"read in lower case",
       "\x01r\x02"
       "20011\x03\x60",
       "\x02(1E0022)\x03\x5C"},
      {"write 2016",
       "\x01W\x02"
       "2016(123456)\x03\x55",
       "\x06"},
      {"read 2016 back",
       "\x01R\x02"
       "20161\x03\x60",
       "\x02(123456)\x03\x2F"},
      {"write read-only 2000",
       "\x01W\x02"
       "2000(03)\x03\x55",
       "\x15"},
      {"ServerStatus says why",
       "\x01R\x02"
       "20021\x03\x60",
       "\x02(09)\x03\x21"},
      {"a token through FFFF",
       "\x01W\x02"
       "FFFF(" +
           token + ")\x03\x55",
       "\x06"},
      {"TokenStatus accepted",
       "\x01R\x02"
       "FFFE1\x03\x60",
       "\x02(01)\x03\x29"},
      {"break; its ETX and BCC are dropped",
       "\x01"
       "B\x03\x41",
       "\x06"},
      {"credit register of an unsupported meter type",
       "\x01R\x02"
       "20101\x03\x60",
       "\x15"},
  };
  for (const Exchange& step : transcript) {
    SCOPED_TRACE(step.what);
    ASSERT_TRUE(pty.Write(step.request));
    EXPECT_EQ(pty.Read(step.reply.size()), step.reply);
  }
  // A request in two pieces is answered whole.
  ASSERT_TRUE(
      pty.Write("\x01R\x02"
                "20"));
  ASSERT_TRUE(pty.Write("001\x03\x60"));
  EXPECT_EQ(pty.Read(7), "\x02(02)\x03\x2A");

  meter.Signal(SIGTERM);
  EXPECT_EQ(meter.Wait(), 0) << meter.Err();
}

TEST(SerialTranscriptTest, MalformedRequestsGetNoReplyAndLeaveServerStatusAlone) {
  PseudoTerminal pty;
  ASSERT_FALSE(pty.SlaveName().empty());
  TempDir dir;
  const std::string workdir = dir.Path().string();
  ASSERT_TRUE(FirstStart(workdir, {{"CommPortEnabled=0", "CommPortEnabled=1"}}));
  ChildProcess meter({"--headless", "--workdir", workdir, "--serial-device", pty.SlaveName()}, "");
  ASSERT_TRUE(meter.WaitForError("running headless")) << meter.Err();

  // ServerStatus 09 from a refused write, then three requests that do not convert.
  ASSERT_TRUE(pty.Write(WriteRequest("2000(03)")));
  EXPECT_EQ(pty.Read(1), "\x15");
  const std::string malformed[] = {
      ReadRequest("2000"),                      // a read without its digit
      ReadRequest("2000x"),                     // a letter for the digit
      WriteRequest("2004(0AB54A98CEB1F0A)"),    // a 2004 value too short
      WriteRequest("2004(0AB54A98CEB1F0AZ2)"),  // a 2004 value not hexadecimal
      WriteRequest("2029(x)"),                  // a 2029 value not a number
  };
  for (const std::string& request : malformed) ASSERT_TRUE(pty.Write(request));
  // Requests are answered in order: a reply to any of them would come before this one.
  ASSERT_TRUE(pty.Write(ReadRequest("20021")));
  EXPECT_EQ(pty.Read(7), "\x02(09)\x03\x21");

  meter.Signal(SIGTERM);
  EXPECT_EQ(meter.Wait(), 0) << meter.Err();
  EXPECT_NE(meter.Err().find("error: 'x' is not a valid integer value"), std::string::npos)
      << meter.Err();
}

TEST(SerialTranscriptTest, EveryAcknowledgementOfAScriptReachesTheLineBeforeItEnds) {
  PseudoTerminal pty;
  ASSERT_FALSE(pty.SlaveName().empty());
  TempDir dir;
  const std::string workdir = dir.Path().string();
  ASSERT_TRUE(FirstStart(workdir, {{"CommPortEnabled=0", "CommPortEnabled=1"}}));
  // Eight tokens and no wait: the script ends as soon as the last one is entered.
  std::string script;
  for (std::uint32_t i = 0; i < 8; ++i) {
    script += "set TokenEntryBox " + MakeCreditToken(0, 0x5A45B0 + i, 10) + "\nclick SendToken\n";
  }
  script += "print TX\n";
  const RunResult run = RunArdvane(
      {"--headless", "--script", "-", "--workdir", workdir, "--serial-device", pty.SlaveName()},
      script);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "TX=1\n");
  EXPECT_EQ(pty.Read(8, 300), std::string(8, '\x06'));
}

}  // namespace
}  // namespace ardvane::testing

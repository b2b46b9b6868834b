/*
 * Tests the trace of link and token events. TraceWriter::Record turns a LinkEvent or TokenEvent
 * into one JSON line in plain ASCII. A LinkEvent line carries the bytes as hex, a printable text
 * with '.' for the other bytes, and the frame, register and value when present; a TokenEvent line
 * carries the token, its source, display and status, whether it was accepted, and the credit.
 * LinkTraceTest adds a TraceWriter to the meter's monitor on an open port, drives the link through
 * host_, flushes the log and compares the whole trace in order.
 */
#include "trace/trace_writer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/meter_fixture.h"
#include "support/test_tokens.h"
#include "support/text_trace_sink.h"

namespace ardvane {
namespace {

using testing::MakeCreditToken;

// The lines a stream holds.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // getline splits the text at '\n' and drops that character, so each record is compared without
  // its line end.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(TraceWriterTest, RecordsAreOneJsonObjectInAscii) {
  LinkEvent request;
  request.t_ms = 7;
  // The length is given as 15 so that exactly these bytes, including the 0xE9 byte, make up the
  // request.
  request.bytes = std::string(
      "\x01W\x02"
      "2016(\"a\\\xE9)\x03\x55",
      15);
  request.frame = "write";
  request.register_id = "2016";
  request.value = "\"a\\\xE9";
  EXPECT_EQ(TraceWriter::Record(request),
            R"({"t":7,"dir":"rx","hex":"01 57 02 32 30 31 36 28 22 61 5C E9 29 03 55",)"
            R"("text":".W.2016(\"a\\.).U","frame":"write","register":"2016",)"
            R"("value":"\"a\\\u00E9"})");

  TokenEvent refused;
  refused.t_ms = 3600000;
  refused.token = "1234";
  refused.source = TokenSource::kKeypad;
  refused.display = "CRC Error";
  refused.token_status = "0D";
  refused.credit = 1234;
  // Credit is held in tenths, so 1234 is written as 123.4; a refused token is recorded with
  // accepted false.
  EXPECT_EQ(TraceWriter::Record(refused),
            R"({"t":3600000,"token":"1234","source":"keypad","display":"CRC Error",)"
            R"("token_status":"0D","accepted":false,"credit":123.4})");
}

// A meter with its port open, traced on the fake host's clock.
class LinkTraceTest : public testing::MeterFixture {
 protected:
  void SetUp() override {
    // Only port 1 exists. The first Start creates the settings, CommPortEnabled is stored, and
    // after the restart the second Start opens the port.
    host_.port.existing = {1};
    ASSERT_EQ(meter().Start(), 0);
    meter().WriteMain("OPERATIONAL", "CommPortEnabled", "1");
    Restart();
    ASSERT_EQ(meter().Start(), 0);
    ASSERT_TRUE(host_.port.open);
    // The writer is added after start-up, so none of start-up's traffic appears in the trace.
    meter().Monitor().Add(writer_);
  }
  // Removed in TearDown, before the fixture's members that the writer points to are destroyed.
  void TearDown() override { meter().Monitor().Remove(writer_); }

  testing::TextTraceSink trace_;
  // The order of declaration matters: log_ writes to trace_, and writer_ writes to log_, so each
  // is constructed after the member it uses.
  TraceLog log_{trace_};
  TraceWriter writer_{log_};
};

TEST_F(LinkTraceTest, RequestsRepliesAndTokensFromEverySourceAreTracedOnce) {
  host_.Advance(250);
  host_.Receive(
      "\x01R\x02"
      "20");
  // The read arrives in two parts at 250 and 260 ms; its record carries t 260, the time at which
  // the frame was completed.
  host_.Advance(10);
  host_.Receive("001\x03\x60");
  const std::string token = MakeCreditToken(0, 0x5A45B0, 100);
  host_.Receive(
      "\x01W\x02"
      "FFFF(" +
      token + ")\x03\x55");
  // The same token again, typed on the keypad: refused as used.
  for (char c : token) {
    // Keys are typed without the spaces, yet the keypad record shows the token in its grouped
    // form.
    if (c != ' ') meter().Entry().KeypadKey(c);
  }
  const std::string write_hex = TraceWriter::Hex(
      "\x01W\x02"
      "FFFF(" +
      token + ")\x03\x55");
  const std::string write_text = TraceWriter::Printable(
      "\x01W\x02"
      "FFFF(" +
      token + ")\x03\x55");
  const std::vector<std::string> expected = {
      R"({"t":260,"dir":"rx","hex":"01 52 02 32 30 30 30 31 03 60","text":".R.20001.`",)"
      R"("frame":"read","register":"2000"})",
      R"({"t":260,"dir":"tx","hex":"02 28 30 32 29 03 2A","text":".(02).*","frame":"data",)"
      R"("register":"2000","value":"02","server_status":"0F"})",
      R"({"t":260,"dir":"rx","hex":")" + write_hex + R"(","text":")" + write_text +
          R"(","frame":"write","register":"FFFF","value":")" + token + R"("})",
      R"({"t":260,"dir":"tx","hex":"06","text":".","frame":"ack","register":"FFFF",)"
      R"("server_status":"0F"})",
      R"({"t":260,"token":")" + token +
          R"(","source":"link","class":0,"subclass":0,)"
          R"("tid":"5A45B0","display":"10.0","token_status":"01","accepted":true,"credit":10.0})",
      R"({"t":260,"dir":"tx","hex":"06","text":".","frame":"ack","server_status":"0F"})",
      R"({"t":260,"token":")" + testing::Grouped(token) +
          R"(","source":"keypad","class":0,)"
          R"("subclass":0,"tid":"5A45B0","display":"Token Used","token_status":"0A",)"
          R"("accepted":false,"credit":10.0})",
  };
  // Records reach trace_ only when the log is flushed, so the flush must come before the
  // comparison.
  log_.Flush();
  EXPECT_EQ(Lines(trace_.text), expected);
}

TEST_F(LinkTraceTest, BytesThatMakeNoRequestAreTracedAsDropped) {
  host_.Receive("xy");
  host_.Receive(
      "\x01R\x02"
      "20");
  // The read does not end within 11 s: its bytes go when the next ones come.
  host_.Advance(11000);
  host_.Receive(
      "z\x01R\x02"
      "20001\x03\x60");
  // A break's ETX and BCC are not part of it.
  host_.Receive(
      "\x01"
      "B\x03\x41");
  host_.Receive("/?");
  // Closing the line drops the pending "/?" as line-closed, and that record comes before the
  // record of the closed line.
  host_.ChangeLine({LineChange::Kind::kClosed, "127.0.0.1:40112", ""});
  const std::vector<std::string> expected = {
      R"({"t":0,"dir":"rx","hex":"78 79","text":"xy","dropped":"noise"})",
      R"({"t":11000,"dir":"rx","hex":"01 52 02 32 30","text":".R.20","dropped":"timeout"})",
      R"({"t":11000,"dir":"rx","hex":"7A","text":"z","dropped":"noise"})",
      R"({"t":11000,"dir":"rx","hex":"01 52 02 32 30 30 30 31 03 60","text":".R.20001.`",)"
      R"("frame":"read","register":"2000"})",
      R"({"t":11000,"dir":"tx","hex":"02 28 30 32 29 03 2A","text":".(02).*","frame":"data",)"
      R"("register":"2000","value":"02","server_status":"0F"})",
      R"({"t":11000,"dir":"rx","hex":"01 42","text":".B","frame":"break"})",
      R"({"t":11000,"dir":"tx","hex":"06","text":".","frame":"ack","server_status":"0F"})",
      R"({"t":11000,"dir":"rx","hex":"03 41","text":".A","dropped":"noise"})",
      R"({"t":11000,"dir":"rx","hex":"2F 3F","text":"/?","dropped":"line-closed"})",
      R"({"t":11000,"line":"closed","peer":"127.0.0.1:40112"})",
  };
  log_.Flush();
  EXPECT_EQ(Lines(trace_.text), expected);
}

// A closed line and a hung-up serial device both drop the pending sign-on; only the hang-up writes
// a line in CommsBox.
TEST_F(LinkTraceTest, APeerThatGoesTakesItsUnfinishedRequestWithIt) {
  struct Case {
    LineChange gone;
    std::string record;
    std::vector<std::string> comms_log;
  };
  const Case cases[] = {
      {{LineChange::Kind::kClosed, "127.0.0.1:40112", "taken over by 127.0.0.1:40114"},
       R"({"t":0,"line":"closed","peer":"127.0.0.1:40112",)"
       R"("reason":"taken over by 127.0.0.1:40114"})",
       {}},
      {{LineChange::Kind::kHungUp, "/dev/pts/4", ""},
       R"({"t":0,"line":"hung-up","peer":"/dev/pts/4"})",
       {"Serial device /dev/pts/4 hung up; it is opened again when it returns"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    ui().CommsBox.Clear();
    // The trace, the comms log and the sent bytes are cleared for each case, so each case's checks
    // see only its own traffic.
    trace_.text.clear();
    host_.port.sent.clear();
    // A sign-on left unfinished would take the next peer's requests into it.
    host_.Receive("/?");
    host_.ChangeLine(c.gone);
    EXPECT_EQ(ui().CommsBox.Lines(), c.comms_log);
    EXPECT_EQ(ui().StatusBar1.Panel(StatusBarControl::kConnectionPanel), " Not Connected ");
    host_.Receive(
        "\x01R\x02"
        "20001\x03\x60");
    // The read is answered, which shows that the dropped sign-on did not take it in.
    EXPECT_EQ(host_.port.sent, "\x02(02)\x03\x2A");
    log_.Flush();
    const std::vector<std::string> lines = Lines(trace_.text);
    // Four records: the dropped bytes, the line change, the read and its reply.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], R"({"t":0,"dir":"rx","hex":"2F 3F","text":"/?","dropped":"line-closed"})");
    EXPECT_EQ(lines[1], c.record);
  }
}

}  // namespace
}  // namespace ardvane

/*
 * Drives a test meter through its serial register protocol. Each test hands request frames to the
 * fake host through Exchange, compares the bytes the meter sends back, and then checks the
 * ServerStatus register, status bar panel 4, stored files and credit. Read requests carry a
 * four-character identifier and one digit, and writes carry identifier(value). Sign-on, break and
 * token writes to FFFF and 2004 take the same path. Fixture state persists across the rows of one
 * table, so each row sees what the rows before it left.
 */
#include "comms/register_access.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crypto/token_codec.h"
#include "store/register_catalog.h"
#include "support/temp_dir.h"
#include "support/token_fixture.h"

namespace ardvane {
namespace {

using testing::MakeCreditToken;

constexpr std::uint32_t kTid = 0x5A45B0;
// ACK answers accepted writes and breaks. NAK answers refused reads and writes.
const std::string kAck = "\x06";
const std::string kNak = "\x15";

// Requests as a test system frames them; the BCC is not examined by the meter.
std::string Read(const std::string& payload) { return "\x01R\x02" + payload + "\x03\x60"; }
std::string Write(const std::string& payload) { return "\x01W\x02" + payload + "\x03\x55"; }
// A data frame of the reply to a read: STX ( value ) ETX BCC.
std::string Data(const std::string& value, char bcc) { return "\x02(" + value + ")\x03" + bcc; }

class RegisterAccessTest : public testing::TokenFixture {
 protected:
  // Hands a request to the meter and returns its reply.
  std::string Exchange(const std::string& request) {
    // Clearing first means the return holds only bytes sent while this request is handled,
    // including replies to requests that arrive during it.
    host_.port.sent.clear();
    host_.Receive(request);
    return host_.port.sent;
  }
  void SetUp() override {
    TokenFixture::SetUp();
    // A fresh meter has no firmware version until one is entered.
    state().UUT_Values.FirmwareVersion = "0102";
  }

  const std::string& ServerStatus() { return state().Register(kServerStatus); }
  // Panel 4 names the kind of the last request: Read, Write, IDRequest or Break.
  const std::string& Panel4() { return ui().StatusBar1.Panel(4); }
  // The token number of a token text in 17 hexadecimal digits, lower case.
  static std::string TokenHex(const std::string& digits) {
    // The result is dereferenced without a check, so digits must be a valid token text.
    const auto number = crypto::TokenDigitsToNumber(digits);
    // The hex text has one digit more than wanted, so the leading digit is dropped to leave 17.
    std::string hex = crypto::BytesToHexText(*number).substr(1);
    // The cast to unsigned char keeps std::tolower defined for bytes above 0x7F.
    for (char& c : hex) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return hex;
  }
};

TEST_F(RegisterAccessTest, EachRequestGetsItsReplyAndServerStatus) {
  // The rows depend on their order. A read of 2002 while the status is still empty is answered 00
  // and leaves it empty. A refusal sets 07, which the break keeps while replying ACK, until the
  // sign-on sets 0F again. Malformed reads get no reply at all.
  const struct {
    const char* name;
    std::string request;
    std::string reply;
    const char* server_status;
    const char* panel;
  } steps[] = {
      {"2002 before any command", Read("20021"), Data("00", 0x28), "", "Read"},
      {"2000",
       "\x01R\x02"
       "20001\x03\x60",
       "\x02(02)\x03\x2A", "0F", "Read"},
      {"2002 after a read", Read("20021"), "\x02(0F)\x03\x5E", "0F", "Read"},
      {"an empty value", Read("20121"), "\x02()\x03\x28", "0F", "Read"},
      {"FFFE before any token", Read("FFFE1"), Data("00", 0x28), "0F", "Read"},
      {"write-only FFFF", Read("FFFF1"), kNak, "0A", "Read"},
      {"unsupported 2017", Read("20171"), kNak, "07", "Read"},
      {"sign-on", "/ABC!\r\n", "/M000102\r\n", "0F", "IDRequest"},
      {"identifier in lower case", Read("200a1"), kNak, "07", "Read"},
      {"no digit after the identifier", Read("2000"), "", "07", "Read"},
      {"a letter for the digit", Read("2000x"), "", "07", "Read"},
      {"break",
       "\x01"
       "B",
       kAck, "07", "Break"},
      {"write to read-only 2000", Write("2000(03)"), kNak, "09", "Write"},
      {"write to an identifier not in the table", Write("9999(1)"), kNak, "07", "Write"},
      {"write without a value", Write("2016"), kNak, "07", "Write"},
      {"write of 2016",
       "\x01W\x02"
       "2016(123456)\x03\x55",
       kAck, "0F", "Write"},
      {"read back at once", Read("20161"), Data("123456", '(' ^ '1' ^ '2' ^ '3' ^ '4' ^ '5' ^ '6'),
       "0F", "Read"},
      {"a value without ')' runs to the end", Write("2015(4711"), kAck, "0F", "Write"},
      {"read back", Read("20150"), Data("4711", '(' ^ '4' ^ '7' ^ '1' ^ '1'), "0F", "Read"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    EXPECT_EQ(Exchange(step.request), step.reply);
    EXPECT_EQ(ServerStatus(), step.server_status);
    EXPECT_EQ(Panel4(), step.panel);
  }
  // The two malformed reads were shown as conversion errors; nothing else was.
  EXPECT_EQ(host_.errors, (std::vector<std::string>{"'' is not a valid integer value",
                                                    "'x' is not a valid integer value"}));
  // The 123456 written to 2016 is found under kSupplyGroupCode both in the register file and in
  // memory.
  EXPECT_EQ(RegisterFileValue(kSupplyGroupCode), "123456");
  EXPECT_EQ(state().Register(kSupplyGroupCode), "123456");
  EXPECT_EQ(host_.port.discards, 1);
}

TEST_F(RegisterAccessTest, ValueWithAControlCharacterIsRefusedAndChangesNoFile) {
  // The files are read first, so a write that leaked into the settings, register or TID file shows
  // as a difference at the end.
  const std::vector<std::string> files = {state().MainSettingsPath, state().RegisterFilePath,
                                          state().TidFilePath};
  std::vector<std::string> before;
  for (const std::string& file : files) before.push_back(testing::ReadFileText(file));
  const std::string token = MakeCreditToken(0, kTid, 100);
  // Each value holds a control byte: a newline with text shaped like a settings section and keys,
  // a CR, a NUL, DEL, a tab, and a valid token split by a newline.
  const std::string values[] = {"1\n[2018]\nValue=1993\nTYPE=RW",
                                "12\r34",
                                std::string("1\0", 2),
                                "\x7F",
                                "\t",
                                token.substr(0, 10) + "\n" + token.substr(10)};
  for (const std::string& value : values) {
    SCOPED_TRACE(value);
    EXPECT_EQ(Exchange(Write("2016(" + value + ")")), kNak);
    // FFFF refuses them too, so even the split token is not applied and credit stays 0.
    EXPECT_EQ(Exchange(Write("FFFF(" + value + ")")), kNak);
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    EXPECT_EQ(testing::ReadFileText(files[i]), before[i]) << files[i];
  }
  EXPECT_EQ(state().Credit, 0);
  EXPECT_TRUE(host_.messages.empty());
}

// Unticking a register in the enabled box refuses its reads and writes with status 0B. Unticking
// it in the supported box as well changes the refusal to 07, the same status an unsupported
// identifier gets.
TEST_F(RegisterAccessTest, TicksDecideWhetherARegisterMayBeRead) {
  const int position = kLastCreditToken.Position();
  ASSERT_TRUE(ui().EnabledRegistersBox.UserTick(position, false));
  EXPECT_EQ(Exchange(Read("20121")), kNak);
  EXPECT_EQ(ServerStatus(), "0B");
  EXPECT_EQ(Exchange(Write("2012(1)")), kNak);
  EXPECT_EQ(ServerStatus(), "0B");
  ASSERT_TRUE(ui().SupportedRegistersBox.UserTick(position, false));
  EXPECT_EQ(Exchange(Read("20121")), kNak);
  EXPECT_EQ(ServerStatus(), "07");
}

TEST_F(RegisterAccessTest, SignOnNamesTheManufacturerFromTheDecoderReferenceNumber) {
  // The sign-on reply is /M, then a prefix taken from the DRN, then the whole firmware version.
  // The 11-digit 01234567890 gives 01, the 13-digit 6001234567890 gives 6001, and NULL gives
  // nothing.
  const struct {
    const char* drn;
    const char* firmware;
    std::string reply;
  } cases[] = {
      {"01234567890", "0102", "/M010102\r\n"},
      {"6001234567890", "0102", "/M60010102\r\n"},
      {"NULL", "0102", "/M0102\r\n"},
      {"01234567890", "0102030405060708", "/M010102030405060708\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.drn);
    state().UUT_Values.DRN = c.drn;
    state().UUT_Values.FirmwareVersion = c.firmware;
    // Setting 07 first shows that each sign-on itself sets the status to 0F.
    state().Register(kServerStatus) = "07";
    EXPECT_EQ(Exchange("/!\r\n"), c.reply);
    EXPECT_EQ(ServerStatus(), "0F");
  }
}

TEST_F(RegisterAccessTest, TokensWrittenToFfffAnd2004AreAnsweredByTheTokenDriver) {
  ui().CommPortEnabled.SetChecked(true);
  const std::string first = MakeCreditToken(0, kTid, 100);
  // The next TID makes the second token distinct from the first. Repeating the first is still
  // acknowledged, but credit stays at 100 and token status moves to 0A.
  const std::string second = MakeCreditToken(0, kTid + 1, 50);
  const struct {
    const char* name;
    std::string request;
    std::string reply;
    const char* token_status;
    int credit;
  } steps[] = {
      {"20 digits to FFFF", Write("FFFF(" + first + ")"), kAck, "01", 100},
      {"the same token again", Write("FFFF(" + first + ")"), kAck, "0A", 100},
      {"17 hex digits to 2004", Write("2004(" + TokenHex(second) + ")"), kAck, "01", 150},
      {"a 2004 value that is not hexadecimal", Write("2004(0AB54A98CEB1F0AZ2)"), "", "01", 150},
      {"a 2004 value too short", Write("2004(0AB54A98CEB1F0A)"), "", "01", 150},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    // Resetting the status to 07 on each row makes the 0F check prove that each acknowledged write
    // set it.
    state().Register(kServerStatus) = "07";
    // A malformed value gets no reply and leaves ServerStatus alone.
    const bool malformed = step.reply.empty();
    EXPECT_EQ(Exchange(step.request), step.reply);
    EXPECT_EQ(ServerStatus(), malformed ? "07" : "0F");
    EXPECT_EQ(TokenStatus(), step.token_status);
    EXPECT_EQ(state().Credit, step.credit);
  }
  // Each of the two malformed 2004 values was reported once.
  EXPECT_EQ(host_.errors.size(), 2u);
  // FFFE reads back the status of the last accepted token, with check byte '(' XOR '0' XOR '1'.
  EXPECT_EQ(Exchange(Read("FFFE1")), Data("01", '(' ^ '0' ^ '1'));

  // With "Enable Comm Port" off a token write gets no reply.
  ui().CommPortEnabled.SetChecked(false);
  // With the switch off the token is still applied: credit rises by 10 to 160, though nothing is
  // sent.
  EXPECT_EQ(Exchange(Write("FFFF(" + MakeCreditToken(0, kTid + 2, 10) + ")")), "");
  EXPECT_EQ(state().Credit, 160);
}

TEST_F(RegisterAccessTest, ARequestArrivingWhileATokenIsProcessedIsAnsweredAfterIt) {
  ui().CommPortEnabled.SetChecked(true);
  bool sent_read = false;
  // The read arrives while the token shows its amount.
  ui().registry.SetObserver([&](const Control& control) {
    if (&control != &ui().CreditDisplay || sent_read) return;
    sent_read = true;
    host_.Receive(Read("20001"));
  });
  // The read's reply comes after the token's ACK within the same Exchange.
  EXPECT_EQ(Exchange(Write("FFFF(" + MakeCreditToken(0, kTid, 100) + ")")),
            kAck + Data("02", 0x2A));
  EXPECT_TRUE(sent_read);
}

// 2029's value is converted to an integer and stored as CTSDefault, so 05 becomes 5. After a write
// of 1, credit is 10000000. A non-integer gets no reply, leaves the status and the setting alone,
// and is reported as a conversion error.
TEST_F(RegisterAccessTest, Writing2029AppliesAPreset) {
  EXPECT_EQ(Exchange(Write("2029(05)")), kAck);
  EXPECT_EQ(ServerStatus(), "0F");
  EXPECT_EQ(MainValue("OPERATIONAL", "CTSDefault"), "5");
  EXPECT_EQ(Exchange(Write("2029(1)")), kAck);
  EXPECT_EQ(state().Credit, 10000000);
  state().Register(kServerStatus) = "07";
  EXPECT_EQ(Exchange(Write("2029(x)")), "");
  EXPECT_EQ(ServerStatus(), "07");
  EXPECT_EQ(MainValue("OPERATIONAL", "CTSDefault"), "1");
  EXPECT_EQ(host_.errors, std::vector<std::string>{"'x' is not a valid integer value"});
}

TEST_F(RegisterAccessTest, FramesAreAnsweredInOrderAcrossReadsAndTimeOuts) {
  // A sign-on and a read in one read of the port: both answered, in order.
  EXPECT_EQ(Exchange("/!\r\n" + Read("20001")), "/M000102\r\n" + Data("02", 0x2A));
  // A read inside a sign-on that never ends is not answered; 11 s later reads work again.
  EXPECT_EQ(Exchange("/" + Read("20001")), "");
  // Advancing 11000 ms lets the unfinished sign-on lapse.
  host_.Advance(11000);
  EXPECT_EQ(Exchange(Read("20001")), Data("02", 0x2A));
  // Closing the port forgets a partial frame.
  EXPECT_EQ(Exchange("\x01R\x02"
                     "2000"),
            "");
  // After FormClose, the leftover tail 1, ETX, BCC is not joined to the old partial read. Only the
  // complete read that follows is answered.
  meter().FormClose();
  EXPECT_EQ(Exchange("1\x03\x60" + Read("20001")), Data("02", 0x2A));
}

}  // namespace
}  // namespace ardvane

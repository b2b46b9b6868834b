/*
 * Tests token entry from the keypad and from the entry box through to the stored result. Keypad
 * digits are shown in groups of four, and the twentieth digit submits the token. Inactivity brings
 * the credit display back without losing the digits, and a result stays shown for one refresh
 * period. An accepted token is committed to the settings journal before its ACK goes out on the
 * port, and the files are saved later. The failure cases block the TID file or the journal and
 * expect a NAK (0x15) with credit and files unchanged.
 */
#include "token/token_entry.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "store/settings_journal.h"
#include "support/token_fixture.h"

namespace ardvane {
namespace {

using testing::Grouped;
using testing::MakeCreditToken;
using testing::ReadFileText;

constexpr std::uint32_t kTid = 0x5A45B0;

class TokenEntryTest : public testing::TokenFixture {
 protected:
  TokenEntry& entry() { return meter().Entry(); }

  // Presses the keypad keys of the text: digits, and '<' for the back key.
  void Type(const std::string& keys) {
    // Each character must be a digit, '<' or '#'. KeyFor indexes the digit array with key - '0',
    // so no other character is mapped.
    for (char key : keys) KeyFor(key).Click();
  }
  ButtonControl& KeyFor(char key) {
    ButtonControl* digits[] = {&ui().ZeroKey,  &ui().OneKey,  &ui().TwoKey, &ui().ThreeKey,
                               &ui().FourKey,  &ui().FiveKey, &ui().SixKey, &ui().SevenKey,
                               &ui().EightKey, &ui().NineKey};
    if (key == '<') return ui().BackKey;
    if (key == '#') return ui().HashKey;
    return *digits[key - '0'];
  }
  // The journal lives in the fixture's directory under SettingsJournal::kFileName, which lets
  // tests read it or block it.
  std::string JournalPath() { return dir_.File(SettingsJournal::kFileName); }
  void EnterToken(const std::string& text) {
    ui().TokenEntryBox.SetText(text);
    ui().SendToken.Click();
  }
};

TEST_F(TokenEntryTest, KeypadGroupsDigitsAndBackSpaceTakesTheSeparatorAlong) {
  struct Case {
    const char* keys;
    const char* shown;
    int count;
  };
  // The count also steps over the separator placed after every fourth digit: "1234" leaves 5 and
  // "12345" leaves 6. A back key after a separator removes it along with the digit, so "1234<"
  // drops to 3. Erased places show as spaces, '#' adds nothing, and focus stays on TokenEntryBox.
  const std::vector<Case> cases = {
      {"1234", "1234", 5},        {"12345", "1234 5", 6}, {"1234<", "123  ", 3},
      {"1234<9", "1239 ", 5},     {"<", " ", 0},          {"12#3", "123", 3},
      {"123456<<", "1234   ", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Restart();
    Type(c.keys);
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(entry().KeypadCount(), c.count);
    EXPECT_EQ(ui().Pages.Focus(), "TokenEntryBox");
  }
}

// Nineteen digits are shown grouped and do not start the credit update timer. The twentieth
// submits and shows 10.0 for 100 credit. It empties the buffer to 24 spaces, the width of twenty
// digits and four separators, and starts the timer.
TEST_F(TokenEntryTest, TwentiethDigitSubmitsTheGroupedToken) {
  const std::string token = MakeCreditToken(0, kTid, 100);
  Type(token.substr(0, 19));
  EXPECT_FALSE(meter().CreditUpdateTimer.Enabled());
  EXPECT_EQ(Shown(), Grouped(token.substr(0, 19)));
  Type(token.substr(19));
  EXPECT_EQ(state().Credit, 100);
  EXPECT_EQ(state().Register(kLastCreditToken), Grouped(token));
  EXPECT_EQ(Shown(), "10.0");
  EXPECT_EQ(entry().KeypadCount(), 0);
  EXPECT_EQ(entry().KeypadBuffer(), std::string(24, ' '));
  EXPECT_TRUE(meter().CreditUpdateTimer.Enabled());
}

TEST_F(TokenEntryTest, InactivityBringsTheCreditBackAndKeepsTheDigits) {
  const std::string token = MakeCreditToken(0, kTid, 100);
  state().Credit = 50;
  Type(token.substr(0, 10));
  // 5000 ms without a key stops the inactivity timer and starts the credit update timer. 3000 ms
  // later the display shows 5.0 for a credit of 50. The kept ten digits plus the remaining ten
  // still make the token, giving 150.
  host_.Advance(5000);
  EXPECT_TRUE(meter().CreditUpdateTimer.Enabled());
  EXPECT_FALSE(meter().InactivityTimer.Enabled());
  host_.Advance(3000);
  EXPECT_EQ(Shown(), "5.0");
  Type(token.substr(10));
  EXPECT_EQ(state().Credit, 150);
}

TEST_F(TokenEntryTest, EnterTokenClearsTheBoxOnlyWhenTicked) {
  const std::string token = MakeCreditToken(0, kTid, 100);
  EnterToken(token);
  EXPECT_EQ(ui().TokenEntryBox.Text(), "");
  EXPECT_EQ(state().Credit, 100);

  // With the tick box cleared the text stays in the box, so entering it again, and Return, both
  // find the identifier Used and the credit stays 100.
  ui().TokenEntryTickBox.SetChecked(false);
  EnterToken(token);
  EXPECT_EQ(ui().TokenEntryBox.Text(), token);
  EXPECT_EQ(Shown(), "Token Used");
  // A carriage return in the box enters it again.
  ui().TokenEntryBox.Return();
  EXPECT_EQ(Shown(), "Token Used");
  EXPECT_EQ(state().Credit, 100);
  EXPECT_EQ(ui().Pages.Focus(), "TokenEntryBox");
}

TEST_F(TokenEntryTest, EnterTokenDiscardsKeypadDigits) {
  Type("12345");
  EnterToken(MakeCreditToken(0, kTid, 100));
  EXPECT_EQ(state().Credit, 100);
  EXPECT_EQ(entry().KeypadCount(), 0);
  Type("9");
  // The box submission dropped the five keypad digits, so the next key starts a fresh display.
  EXPECT_EQ(Shown(), "9     ");
}

TEST_F(TokenEntryTest, ResultStaysShownForOneFullRefreshPeriod) {
  state().Credit = 50;
  // The token is entered 2000 ms into the refresh cycle. Its result still shows at 2999 ms and
  // gives way to the credit 15.0 only at 3000 ms, a full period after entry.
  host_.Advance(2000);
  EnterToken(MakeCreditToken(0, kTid, 100));
  host_.Advance(2999);
  EXPECT_EQ(Shown(), "10.0");
  host_.Advance(1);
  EXPECT_EQ(Shown(), "15.0");
}

TEST_F(TokenEntryTest, UnreadableHistoryIsReportedAndAnsweredWithNak) {
  ui().CommPortEnabled.SetChecked(true);
  ui().LockoutEnabledBox.SetChecked(true);
  std::filesystem::remove(state().TidFilePath);
  // A missing TID file refuses the token with two messages and a NAK. It does not count as a
  // rejected token and adds no credit.
  EXPECT_EQ(Submit(MakeCreditToken(0, kTid, 100)), TokenResult::kHistoryUnreadable);
  EXPECT_EQ(host_.messages,
            (std::vector<std::string>{"Cannot open TID file!", "TID INI file error!"}));
  EXPECT_EQ(host_.port.sent, "\x15");
  EXPECT_EQ(state().RejectedTokenCount, 0);
  EXPECT_EQ(state().Credit, 0);
}

// Makes a file immutable for as long as it lives, where the system allows it.
class ImmutableFile {
 public:
  explicit ImmutableFile(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY)) {
    made_ = fd_ >= 0 && SetFlag(true);
  }
  ~ImmutableFile() {
    if (made_) SetFlag(false);
    if (fd_ >= 0) ::close(fd_);
  }
  bool Made() const { return made_; }

 private:
  bool SetFlag(bool on) {
    int flags = 0;
    if (::ioctl(fd_, FS_IOC_GETFLAGS, &flags) != 0) return false;
    // Reading the flags first and changing only the immutable bit keeps the file's other
    // attributes.
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    return ::ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
  }
  int fd_;
  bool made_ = false;
};

// While the TID file is immutable, a credit token and a management token are each refused with
// both messages, a NAK, "TID Error" and status 0F. Neither the credit nor the power limit changes,
// and 03E8 is the limit in force before. Once the block ends, the same token is accepted with an
// ACK and is then Used; 01F4 is 500 in hex.
TEST_F(TokenEntryTest, IdentifierThatCannotBeStoredRefusesTheTokenUntilItCanBe) {
  const struct {
    const char* name;
    std::string token;
  } cases[] = {{"credit", MakeCreditToken(0, kTid, 100)},
               // Maximum power limit 500 W.
               {"management", testing::MakeToken(2, 0, kTid + 1, 500)}};
  ui().CommPortEnabled.SetChecked(true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string history = ReadFileText(state().TidFilePath);
    const std::int32_t credit = state().Credit;
    {
      ImmutableFile blocked(state().TidFilePath);
      // Without immutable files the test is skipped rather than failed.
      if (!blocked.Made()) GTEST_SKIP() << "the file system refuses immutable files here";
      host_.messages.clear();
      host_.port.sent.clear();
      EXPECT_EQ(Submit(c.token), TokenResult::kHistoryUnreadable);
      EXPECT_EQ(host_.messages,
                (std::vector<std::string>{"Could not write INI value!", "TID INI file error!"}));
      EXPECT_EQ(host_.port.sent, "\x15");
      EXPECT_EQ(Shown(), "TID Error");
      EXPECT_EQ(TokenStatus(), "0F");
      EXPECT_EQ(state().Credit, credit);
      EXPECT_EQ(ReadFileText(state().TidFilePath), history);
      EXPECT_EQ(MainValue("OPERATIONAL", "Credit"), std::to_string(credit));
      EXPECT_EQ(MainValue("OPERATIONAL", "PowerLimit"), "03E8");
    }
    host_.port.sent.clear();
    EXPECT_EQ(Submit(c.token), TokenResult::kAccepted);
    EXPECT_EQ(host_.port.sent, "\x06");
    EXPECT_EQ(Submit(c.token), TokenResult::kRefused);
    EXPECT_EQ(Shown(), "Token Used");
  }
  EXPECT_EQ(state().Credit, 100);
  EXPECT_EQ(MainValue("OPERATIONAL", "PowerLimit"), "01F4");
}

TEST_F(TokenEntryTest, AcceptedTokenIsCommittedWholeBeforeItsAckAndTheFilesFollow) {
  ui().CommPortEnabled.SetChecked(true);
  // Saves counts settings file saves. Right after the ACK, the journal holds one record with the
  // identifier, the credit and both registers, 00000064 being 100 in hex, and no file is saved
  // yet. After 100 ms the TID, main and defaults files are each saved once and the journal is
  // emptied.
  const int before = meter().Settings().Saves();
  EnterToken(MakeCreditToken(0, kTid, 100));
  EXPECT_EQ(host_.port.sent, "\x06");
  // Before the ACK: one record of the identifier, the credit and its registers; no file yet.
  const auto records = SettingsJournal::Read(JournalPath());
  ASSERT_EQ(records.size(), 1u);
  for (const JournalEntry& entry :
       std::vector<JournalEntry>{{"ardv2_TID_file.INI", "TID", "0", "5A45B0"},
                                 {"ardv2.INI", "OPERATIONAL", "Credit", "100"},
                                 {"ardv2_cts_defaults.INI", "2010", "VALUE", "00000064"},
                                 {"ardv2_cts_defaults.INI", "2013", "VALUE", "5A45B0"}}) {
    EXPECT_NE(std::find(records[0].begin(), records[0].end(), entry), records[0].end())
        << entry.file << " " << entry.section << " " << entry.key;
  }
  EXPECT_EQ(meter().Settings().Saves() - before, 0);
  // A moment later each changed file is saved once and the journal is emptied.
  host_.Advance(100);
  EXPECT_EQ(meter().Settings().Saves() - before, 3);
  EXPECT_NE(ReadFileText(state().MainSettingsPath).find("Credit=100\n"), std::string::npos);
  EXPECT_EQ(RegisterFileValue(kAvailableKwhCredit), "00000064");
  EXPECT_EQ(RegisterFileValue(kLastCreditTokenId), "5A45B0");
  EXPECT_EQ(ReadFileText(JournalPath()), "");
}

// Restarting before the deferred saves leaves only the journal. Start brings the credit and the
// register file up to the committed values and empties the journal, and the identifier is stored,
// so the same token is Used (0A).
TEST_F(TokenEntryTest, TokenKilledBetweenItsCommitAndItsSavesIsWholeAtTheNextStart) {
  ui().CommPortEnabled.SetChecked(true);
  const std::string token = MakeCreditToken(0, kTid, 100);
  EnterToken(token);
  ASSERT_EQ(host_.port.sent, "\x06");
  // Gone before the files were saved, as under kill -9.
  Restart();
  ASSERT_EQ(meter().Start(), 0);
  EXPECT_EQ(state().Credit, 100);
  EXPECT_EQ(RegisterFileValue(kAvailableKwhCredit), "00000064");
  EXPECT_EQ(ReadFileText(JournalPath()), "");
  // The same token again is used: credited once.
  EnterToken(token);
  EXPECT_EQ(TokenStatus(), "0A");
  EXPECT_EQ(state().Credit, 100);
}

TEST_F(TokenEntryTest, TokenWhoseCommitCannotBeWrittenIsRefusedAndChangesNothing) {
  ui().CommPortEnabled.SetChecked(true);
  const std::string history = ReadFileText(state().TidFilePath);
  // The journal cannot be opened for writing.
  std::filesystem::create_directory(JournalPath());
  EnterToken(MakeCreditToken(0, kTid, 100));
  EXPECT_EQ(host_.messages,
            (std::vector<std::string>{"Could not write INI value!", "TID INI file error!"}));
  EXPECT_EQ(state().Credit, 0);
  EXPECT_EQ(ReadFileText(state().TidFilePath), history);
  EXPECT_EQ(MainValue("OPERATIONAL", "Credit"), "0");
}

TEST_F(TokenEntryTest, KeypadTokenDuringALockoutIsNotDecoded) {
  ui().LockoutEnabledBox.SetChecked(true);
  // With lockout enabled and time remaining in the register, a full keypad token gives status 0F
  // and no credit, and the keypad count is reset.
  meter().Registers().Store(kTokenLockoutTimeRemaining, "0005");
  const std::string token = MakeCreditToken(0, kTid, 100);
  Type(token);
  EXPECT_EQ(TokenStatus(), "0F");
  EXPECT_EQ(state().Credit, 0);
  EXPECT_EQ(entry().KeypadCount(), 0);
}

}  // namespace
}  // namespace ardvane

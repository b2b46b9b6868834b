/*
 * Tests the token identifier history. The history is a [TID] file of fifty six-digit hexadecimal
 * identifiers, newest first. CheckTokenId judges an identifier against it as Old, Used, New,
 * Expired or Unreadable and, when asked to store, pushes a new one to the front. Before each test
 * the fixture fills every entry with TidHistory::kInitialEntry. Helpers read single entries back
 * or write whole files, so a test controls the file's shape exactly. Later tests drive Button1,
 * TIDBox and DisplayTIDStack and check the messages the host collects.
 */
#include "token/tid_history.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/text_numbers.h"
#include "support/meter_fixture.h"

namespace ardvane {
namespace {

using testing::ReadFileText;
using testing::WriteFileText;

using enum TidJudgement;

class TidHistoryTest : public testing::MeterFixture {
 protected:
  // Every test starts from a history in which all entries hold the initial value; Fill asserts
  // that FillTidHistory reports 1.
  TidHistoryTest() { Fill(TidHistory::kInitialEntry); }

  TidHistory& tids() { return meter().Tids(); }
  const std::string& path() { return state().TidFilePath; }
  void Fill(const std::string& value) { ASSERT_EQ(tids().FillTidHistory(path(), value), 1); }
  // Reads key k of the [TID] section through the settings store, so a missing key comes back as
  // the store's "NULL" text, as the display test below relies on.
  std::string Entry(int k) {
    return meter().Settings().ReadSetting(path(), "TID", std::to_string(k));
  }
  // A history file of the given entries, newest first.
  void WriteHistory(const std::vector<std::string>& entries, const std::string& line_end = "\n") {
    // Keys run from 0 to entries.size() - 1, and each line ends in line_end so a test can build a
    // CRLF file.
    std::string text = "[TID]" + line_end;
    for (std::size_t k = 0; k < entries.size(); ++k) {
      text += std::to_string(k) + "=" + entries[k] + line_end;
    }
    WriteFileText(path(), text);
  }
};

TEST_F(TidHistoryTest, FreshHistoryJudgesAroundTheInitialEntry) {
  std::string before = ReadFileText(path());
  // The initial entry is 5A45A1. One below it is Old, it is Used and one above is New, and a check
  // that does not store leaves the file byte for byte the same.
  EXPECT_EQ(tids().CheckTokenId(0x5A45A0, true), kOld);
  EXPECT_EQ(tids().CheckTokenId(0x5A45A1, true), kUsed);
  EXPECT_EQ(tids().CheckTokenId(0x5A45A2, false), kNew);
  EXPECT_EQ(ReadFileText(path()), before);

  // Storing puts 5A45A2 in entry 0 and shifts the rest down one, dropping the last. Every entry
  // held 5A45A1, so entries 1 to 49 still do.
  EXPECT_EQ(tids().CheckTokenId(0x5A45A2, true), kNew);
  EXPECT_EQ(Entry(0), "5A45A2");
  for (int k = 1; k < TidHistory::kEntries; ++k) EXPECT_EQ(Entry(k), "5A45A1") << k;
  EXPECT_EQ(tids().CheckTokenId(0x5A45A2, true), kUsed);
  EXPECT_TRUE(host_.messages.empty());
}

TEST_F(TidHistoryTest, FiftyStoredIdentifiersPushTheInitialOneOut) {
  // 0x600001 to 0x600032 are fifty identifiers, enough to push every initial entry off the end.
  // The first stored one ends in entry 49, and anything below it, including the old initial value,
  // is now Old.
  for (std::uint32_t tid = 0x600001; tid <= 0x600032; ++tid) {
    ASSERT_EQ(tids().CheckTokenId(tid, true), kNew);
  }
  EXPECT_EQ(Entry(0), "600032");
  EXPECT_EQ(Entry(49), "600001");
  EXPECT_EQ(tids().CheckTokenId(0x5A45A1, false), kOld);
  EXPECT_EQ(tids().CheckTokenId(0x600000, false), kOld);
  EXPECT_EQ(tids().CheckTokenId(0x600001, false), kUsed);
}

TEST_F(TidHistoryTest, IdentifiersBetweenRememberedOnesAreNew) {
  std::vector<std::string> entries(TidHistory::kEntries, "000400");
  entries[3] = "000100";
  entries[7] = "000300";
  WriteHistory(entries);
  // Position in the list does not matter. 0x200 is below the newest entries yet absent and above
  // the smallest stored value 0x100, so it is New. 0x99 is below that smallest value, so it is
  // Old.
  EXPECT_EQ(tids().CheckTokenId(0x200, false), kNew);
  EXPECT_EQ(tids().CheckTokenId(0x99, false), kOld);
  EXPECT_EQ(tids().CheckTokenId(0x300, false), kUsed);
}

TEST_F(TidHistoryTest, KeyExpiryCountsOnlyWhenSupported) {
  state().UUT_Values.KEN = "5A";
  const struct {
    int supported;
    std::uint32_t tid;
    TidJudgement result;
  } cases[] = {
      {1, 0x5B0000, kExpired}, {1, 0x5AFFFF, kNew}, {0, 0x5B0000, kNew}, {1, 0x5A45A1, kUsed}};
  for (const auto& c : cases) {
    state().KENSupported = c.supported;
    EXPECT_EQ(tids().CheckTokenId(c.tid, false), c.result) << std::hex << c.tid;
  }
}

// A push must leave exactly the text that copying key k-1 into k for k from 49 down to 1, then
// writing key 0, would leave. The whole file texts are compared, so CRLF line ends and a
// lower-case value must come through unchanged.
TEST_F(TidHistoryTest, PushLeavesTheFileAsAKeyByKeyShiftWould) {
  std::vector<std::string> entries;
  for (int k = 0; k < TidHistory::kEntries; ++k) entries.push_back(ToHex(0x700000 - k, 6));
  entries[5] = "7fffaa";  // typed by hand in lower case
  WriteHistory(entries, "\r\n");
  std::string shifted = dir_.File("shifted.INI");
  std::filesystem::copy_file(path(), shifted);
  SettingsStore& store = meter().Settings();
  for (int k = TidHistory::kEntries - 1; k >= 1; --k) {
    store.WriteSetting(shifted, "TID", std::to_string(k),
                       store.ReadSetting(shifted, "TID", std::to_string(k - 1)));
  }
  store.WriteSetting(shifted, "TID", "0", "712345");

  ASSERT_EQ(tids().CheckTokenId(0x712345, true), kNew);
  EXPECT_EQ(ReadFileText(path()), ReadFileText(shifted));
  // The hand-typed entry moved from key 5 to key 6 with its case kept.
  EXPECT_EQ(Entry(6), "7fffaa");
}

// The entries 1 to 49 of a fresh history file.
std::string LaterEntries() {
  std::string text;
  for (int k = 1; k < TidHistory::kEntries; ++k) text += std::to_string(k) + "=5A45A1\n";
  return text;
}

std::string WithCrlf(std::string text) {
  // After "\r" is inserted at i, the newline sits at i + 1, so the search resumes at i + 2 rather
  // than finding the same newline again.
  for (std::size_t i = text.find('\n'); i != std::string::npos; i = text.find('\n', i + 2)) {
    text.insert(i, "\r");
  }
  return text;
}

// A file is read only in the shape the writer produces: a [TID] line, then keys 0 to 49 each
// holding six hex digits. CRLF line ends and blank lines at the end are still accepted.
TEST_F(TidHistoryTest, FileOfAnotherShapeIsUnreadable) {
  const std::string entries = "0=5A45A1\n" + LaterEntries();
  const struct {
    const char* name;
    std::string text;
    TidJudgement result;
  } cases[] = {
      {"crlf and trailing blank lines", WithCrlf("[TID]\n" + entries + "\n") + "\n", kNew},
      {"empty", "", kUnreadable},
      {"no section line", entries, kUnreadable},
      {"other section", "[TIDS]\n" + entries, kUnreadable},
      {"49 entries", "[TID]\n" + LaterEntries(), kUnreadable},
      {"51 entries", "[TID]\n" + entries + "50=5A45A1\n", kUnreadable},
      {"short entry", "[TID]\n0=5A4\n" + LaterEntries(), kUnreadable},
      {"not hexadecimal", "[TID]\n0=5A45G1\n" + LaterEntries(), kUnreadable},
      {"blank line inside", "[TID]\n\n" + LaterEntries(), kUnreadable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host_.messages.clear();
    WriteFileText(path(), c.text);
    EXPECT_EQ(tids().CheckTokenId(0x5A45A2, false), c.result);
    // Each unreadable case reports exactly one message.
    if (c.result == kUnreadable) {
      EXPECT_EQ(host_.messages, std::vector<std::string>{"Cannot open TID file!"});
    }
  }
}

// A missing path and a directory at the path are both Unreadable, even with storing asked for, and
// each reports one message. A click on Button1 then writes a history in which 5A45A2 is New.
TEST_F(TidHistoryTest, MissingOrBlockedFileIsUnreadableUntilInitialised) {
  std::filesystem::remove(path());
  EXPECT_EQ(tids().CheckTokenId(0x5A45A2, true), kUnreadable);
  std::filesystem::create_directory(path());
  EXPECT_EQ(tids().CheckTokenId(0x5A45A2, true), kUnreadable);
  EXPECT_EQ(host_.messages, std::vector<std::string>(2, "Cannot open TID file!"));
  std::filesystem::remove(path());
  ui().Button1.Click();
  EXPECT_EQ(tids().CheckTokenId(0x5A45A2, true), kNew);
}

TEST_F(TidHistoryTest, InitTidStackZeroFillsTheTypedValue) {
  ui().TIDBox.SetText("1a");
  ui().Button1.Click();
  // The typed "1a" is padded with zeros to six digits and keeps its lower case in all fifty
  // entries. Checks compare numbers, so 0x1A is Used and 0x19 is Old.
  for (int k = 0; k < TidHistory::kEntries; ++k) EXPECT_EQ(Entry(k), "00001a") << k;
  EXPECT_EQ(tids().CheckTokenId(0x1A, false), kUsed);
  EXPECT_EQ(tids().CheckTokenId(0x19, false), kOld);
}

TEST_F(TidHistoryTest, InitTidStackRefusesWhatIsNotHexadecimal) {
  std::string before = ReadFileText(path());
  // A letter beyond F, empty text, a 0x prefix, a leading space and a sign are each refused with
  // one message, and the file is left as it was.
  for (const char* text : {"12G4", "", "0x1a", " 1a", "-1"}) {
    SCOPED_TRACE(text);
    host_.messages.clear();
    ui().TIDBox.SetText(text);
    ui().Button1.Click();
    EXPECT_EQ(host_.messages, std::vector<std::string>{"Only valid Hex digits please!"});
    EXPECT_EQ(ReadFileText(path()), before);
  }
}

TEST_F(TidHistoryTest, InitTidStackReplacesAHandEditedFileWhole) {
  // A hand-edited file with an extra key and a single numbered entry is rewritten whole, so Extra
  // no longer reads back.
  WriteFileText(path(), "[TID]\nExtra=1\n0=123456\n");
  ui().TIDBox.SetText("ABCDEF");
  ui().Button1.Click();
  EXPECT_EQ(meter().Settings().ReadSetting(path(), "TID", "Extra"), "NULL");
  EXPECT_EQ(tids().CheckTokenId(0xABCDEF, false), kUsed);
}

TEST_F(TidHistoryTest, DisplayListsTheFiftyEntries) {
  ui().CommsBox.AddLine("earlier text");
  // The box is replaced by exactly fifty "k:\tvalue" lines, one per key, so the earlier text is
  // gone.
  ui().DisplayTIDStack.Click();
  const std::vector<std::string>& lines = ui().CommsBox.Lines();
  ASSERT_EQ(lines.size(), 50u);
  EXPECT_EQ(lines.front(), "0:\t5A45A1");
  EXPECT_EQ(lines.back(), "49:\t5A45A1");

  std::filesystem::remove(path());
  ui().DisplayTIDStack.Click();
  // With the file removed, each key shows the store's NULL text.
  EXPECT_EQ(ui().CommsBox.Lines().at(7), "7:\tNULL");
}

}  // namespace
}  // namespace ardvane

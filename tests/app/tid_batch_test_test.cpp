/*
 * Tests the TID batch test started by TIDTestButton. From the selected meter type and algorithm it
 * picks one token file, presets the credit, and puts the algorithm's test key in force on the key
 * box and in state. It then enters the file's 60 tokens in order and logs each line in CommsBox.
 * When every token is accepted it reports completion and restores the user's key and the credit
 * update timer. When a token is rejected or the file is short or missing, it reports that and
 * leaves the test key in force with the timer off.
 */
#include "app/tid_batch_test.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/token_fixture.h"

namespace ardvane {
namespace {

using testing::Grouped;
using testing::MakeCreditToken;

// Algorithm 1 uses the 32-digit test key and algorithm 0 the 16-digit one, as Tokens and
// ExpectTestKeyInForce choose.
constexpr char kStaTestKey[] = "9B7D3E51A2C46F08";
constexpr char kMisty1TestKey[] = "9B7D3E51A2C46F0817263544536271F0";
constexpr char kUserKey[] = "0123456789ABCDEF";
// The 60 tokens carry consecutive TIDs from this one up, so none repeats unless a test copies a
// line.
constexpr std::uint32_t kFirstTid = 0x5A45B0;
constexpr int kAmount = 5;

struct TokenFile {
  const char* name;
  int type;
  int algorithm;
};

// One file for each of the eight meter types (0 to 7) and each algorithm (0, 1); the file for
// algorithm 1 carries "11" in its name.
constexpr TokenFile kTokenFiles[] = {
    {"electidfile.txt", 0, 0},      {"electidfile11.txt", 0, 1},
    {"watertidfile.txt", 1, 0},     {"watertidfile11.txt", 1, 1},
    {"gastidfile.txt", 2, 0},       {"gastidfile11.txt", 2, 1},
    {"timetidfile.txt", 3, 0},      {"timetidfile11.txt", 3, 1},
    {"ecurrencytidfile.txt", 4, 0}, {"ecurrencytidfile11.txt", 4, 1},
    {"wcurrencytidfile.txt", 5, 0}, {"wcurrencytidfile11.txt", 5, 1},
    {"gcurrencytidfile.txt", 6, 0}, {"gcurrencytidfile11.txt", 6, 1},
    {"tcurrencytidfile.txt", 7, 0}, {"tcurrencytidfile11.txt", 7, 1},
};

class TidBatchTestTest : public testing::TokenFixture {
 protected:
  // 60 credit tokens for the meter type with the algorithm's test key, in both token text
  // forms, some with the line end of another system and one with words after the token.
  std::vector<std::string> Tokens(int type, int algorithm) {
    std::vector<std::string> lines;
    for (int i = 0; i < TidBatchTest::kTokenCount; ++i) {
      const std::string token = MakeCreditToken(type, kFirstTid + i, kAmount,
                                                algorithm == 1 ? kMisty1TestKey : kStaTestKey);
      // Odd positions take the grouped text form and even ones the plain form, so both forms are
      // fed within one file.
      lines.push_back(i % 2 ? Grouped(token) : token);
    }
    // The words after token 7 must not cause a rejection: the run still completes, and the logged
    // line keeps them.
    lines[7] += "    a comment far longer than forty-nine characters in all";
    return lines;
  }

  void WriteFile(const std::string& name, const std::vector<std::string>& lines) {
    std::ofstream file(dir_.Path() / name, std::ios::binary);
    // Positions 0, 3, 6 and so on end in CRLF and the rest in LF, so the reader must accept both
    // line ends.
    for (std::size_t i = 0; i < lines.size(); ++i) file << lines[i] << (i % 3 ? "\n" : "\r\n");
  }

  void Setup(int type, int algorithm) {
    ui().MeterTypeBox.Select(type);
    ui().EATypeBox.Select(algorithm);
    ui().MeterKeyBox.SetText(kUserKey);
    state().UUT_Values.MeterKey = kUserKey;
    // Credit is set to 777 so the preset applied by the test, which gives 0, can be seen.
    state().Credit = 777;
    ui().CommsBox.Clear();
    host_.messages.clear();
  }

  void ExpectTestKeyInForce(int algorithm) {
    const char* key = algorithm == 1 ? kMisty1TestKey : kStaTestKey;
    EXPECT_EQ(ui().MeterKeyBox.Text(), key);
    EXPECT_EQ(state().UUT_Values.MeterKey, key);
    // While the test key is in force the credit update timer is off; it comes back only after a
    // completed run.
    EXPECT_FALSE(meter().CreditUpdateTimer.Enabled());
  }
};

TEST_F(TidBatchTestTest, EachMeterTypeAndAlgorithmReadsItsOwnFile) {
  // A file whose one line is no token: its error shows that the file was opened.
  for (const TokenFile& f : kTokenFiles) {
    SCOPED_TRACE(f.name);
    Setup(f.type, f.algorithm);
    WriteFile(f.name, {"no token"});
    ui().TIDTestButton.Click();
    // A file whose first line is no token yields "Token number 0 error", so token numbers count
    // from 0.
    EXPECT_EQ(host_.messages, std::vector<std::string>{"Token number 0 error"});
    std::filesystem::remove(dir_.Path() / f.name);
  }
}

TEST_F(TidBatchTestTest, SixtyTokensOfTheMetersFileAreAccepted) {
  // Covers electricity with EA 07 and water currency with EA 11.
  for (const TokenFile& f : {kTokenFiles[0], kTokenFiles[11]}) {
    SCOPED_TRACE(f.name);
    Setup(f.type, f.algorithm);
    const std::vector<std::string> lines = Tokens(f.type, f.algorithm);
    WriteFile(f.name, lines);
    ui().TIDTestButton.Click();
    EXPECT_EQ(host_.messages, std::vector<std::string>{"TID Test Completed"});
    // The logged lines equal the file's lines, so the line ends are removed and the trailing words
    // stay.
    EXPECT_EQ(ui().CommsBox.Lines(), lines);
    EXPECT_EQ(state().Register(kLastCreditToken), lines.back());
    EXPECT_EQ(ui().MeterKeyBox.Text(), kUserKey);
    EXPECT_EQ(state().UUT_Values.MeterKey, kUserKey);
    EXPECT_TRUE(meter().CreditUpdateTimer.Enabled());
  }
  // The status of the last token entered, the same status the trace gives an accepted token.
  EXPECT_EQ(TokenStatus(), "01");
}

TEST_F(TidBatchTestTest, ClickDuringARunIsIgnored) {
  // The click stands for one handled while a token of the file waits with events running.
  Setup(0, 0);
  WriteFile("electidfile.txt", Tokens(0, 0));
  // The observer runs on each control change. When the first token is logged it clicks again, yet
  // the run still ends with one completion and 60 lines, so the nested click started nothing.
  ui().registry.SetObserver([this](const Control& control) {
    if (&control == &ui().CommsBox && ui().CommsBox.Lines().size() == 1) {
      ui().TIDTestButton.Click();
    }
  });
  ui().TIDTestButton.Click();
  EXPECT_EQ(host_.messages, std::vector<std::string>{"TID Test Completed"});
  EXPECT_EQ(ui().CommsBox.Lines().size(), 60u);
}

TEST_F(TidBatchTestTest, RejectedTokenStopsTheTestAtItsPosition) {
  Setup(0, 0);
  std::vector<std::string> lines = Tokens(0, 0);
  // Position 4 repeats the token of position 1, so it is refused. The four tokens before it were
  // accepted at 5 each, giving a credit of 20.
  lines[4] = lines[1];
  WriteFile("electidfile.txt", lines);
  ui().TIDTestButton.Click();
  EXPECT_EQ(host_.messages, std::vector<std::string>{"Token number 4 error"});
  EXPECT_EQ(ui().CommsBox.Lines(), std::vector<std::string>(lines.begin(), lines.begin() + 4));
  EXPECT_EQ(state().Credit, 4 * kAmount);
  ExpectTestKeyInForce(0);
}

TEST_F(TidBatchTestTest, FileOfTheMetersTypeAndAlgorithmMustExist) {
  // Only the EA 07 file is there: an EA 11 meter does not use it.
  WriteFile("electidfile.txt", Tokens(0, 0));
  // An EA 11 meter opens only the electricity file with the "11" name, which is absent here.
  Setup(0, 1);
  ui().TIDTestButton.Click();
  EXPECT_EQ(host_.messages, std::vector<std::string>{"Could not open TID file"});
  EXPECT_TRUE(ui().CommsBox.Lines().empty());
  // The preset and the test key have been applied.
  EXPECT_EQ(state().Credit, 0);
  ExpectTestKeyInForce(1);
}

TEST_F(TidBatchTestTest, ShortFileEndsTheTestAtItsFirstMissingToken) {
  Setup(2, 0);
  std::vector<std::string> lines = Tokens(2, 0);
  // With 59 lines the first token missing is number 59, counted from 0.
  lines.pop_back();
  WriteFile("gastidfile.txt", lines);
  ui().TIDTestButton.Click();
  EXPECT_EQ(host_.messages, std::vector<std::string>{"TID file ends before token number 59"});
  EXPECT_EQ(ui().CommsBox.Lines(), lines);
  ExpectTestKeyInForce(0);
}

}  // namespace
}  // namespace ardvane

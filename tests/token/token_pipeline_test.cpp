/*
 * Drives the fixture's Process through each outcome of the token pipeline. For each one it checks
 * the result, the display text from Shown and the two-digit status from TokenStatus. Cases in one
 * list share the meter's state, so later tokens see the identifiers stored by earlier ones. Other
 * tests cover the server status register, key text that does not convert, how the entered token is
 * stored, registers left alone by early refusals, key expiry and the status panel.
 */
#include "token/token_pipeline.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "crypto/token_block.h"
#include "support/token_fixture.h"

namespace ardvane {
namespace {

using crypto::kManagementClass;
using crypto::kReservedClass;
using crypto::kTestClass;
using crypto::kTransferClass;
using testing::Grouped;
using testing::kDefaultMisty1Key;
using testing::MakeCreditToken;
using testing::MakeToken;

constexpr std::uint32_t kNewTid = 0x5A45B0;

// The same token with its last digit changed by one.
std::string Corrupted(std::string token) {
  // XOR with 1 flips the lowest bit of the character, so a digit stays a digit ('0' and '1', '8'
  // and '9' swap) and the token no longer passes its check.
  token.back() = static_cast<char>(token.back() ^ 1);
  return token;
}

class TokenPipelineTest : public testing::TokenFixture {};

TEST_F(TokenPipelineTest, EachOutcomeHasItsTextAndCode) {
  struct Case {
    const char* what;
    std::string text;
    TokenResult result;
    std::string shown;
    std::string status;
  };
  const std::string credit = MakeCreditToken(0, kNewTid, 100);
  // The display token asking for no test is accepted yet shows Function Error. A corrupted class 3
  // token still shows Func Error rather than CRC Error. Digits past the twentieth in over-long
  // text do not stop a credit token being accepted.
  const std::vector<Case> cases = {
      {"corrupted digit", Corrupted(MakeCreditToken(0, kNewTid + 1, 100)), TokenResult::kRefused,
       "CRC Error", "0D"},
      {"fewer than 20 digits", "1234567890123456789", TokenResult::kRefused, "CRC Error", "0D"},
      {"a letter among the digits", "1234567890A234567890", TokenResult::kRefused, "CRC Error",
       "0D"},
      {"empty text", "", TokenResult::kRefused, "CRC Error", "0D"},
      {"water credit on an electricity meter", MakeCreditToken(1, kNewTid + 2, 100),
       TokenResult::kRefused, "Token Error", "08"},
      {"transfer subclass 8", MakeToken(kTransferClass, 8, kNewTid + 3, 100), TokenResult::kRefused,
       "Token Error", "08"},
      {"identifier older than the history", MakeCreditToken(0, 0x5A45A0, 100),
       TokenResult::kRefused, "Token Old", "09"},
      {"identifier in the history", MakeCreditToken(0, 0x5A45A1, 100), TokenResult::kRefused,
       "Token Used", "0A"},
      {"management subclass without function, identifier used",
       MakeToken(kManagementClass, 12, 0x5A45A1, 0), TokenResult::kRefused, "Token Used", "0A"},
      {"test token of an unknown test", MakeToken(kTestClass, 0, 0x000400, 0),
       TokenResult::kRefused, "Function Error", "08"},
      {"display token asking for no test", MakeToken(kTestClass, 1, 0, 1), TokenResult::kAccepted,
       "Function Error", "08"},
      {"class 1 subclass 3", MakeToken(kTestClass, 3, 0, 1), TokenResult::kRefused,
       "Function Error", "08"},
      {"class 1 corrupted", Corrupted(MakeToken(kTestClass, 0, 0, 1)), TokenResult::kRefused,
       "CRC Error", "0D"},
      {"class 3", MakeToken(kReservedClass, 0, kNewTid, 0), TokenResult::kRefused, "Func Error",
       "08"},
      {"class 3 corrupted", Corrupted(MakeToken(kReservedClass, 0, kNewTid, 0)),
       TokenResult::kRefused, "Func Error", "08"},
      {"credit", credit, TokenResult::kAccepted, "10.0", "01"},
      {"credit again", credit, TokenResult::kRefused, "Token Used", "0A"},
      {"text longer than 31 characters", MakeCreditToken(0, kNewTid + 4, 100) + "123456789012345",
       TokenResult::kAccepted, "10.0", "01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Process(c.text), c.result);
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(TokenStatus(), c.status);
  }
  // Only "credit" and the over-long text are credit tokens that were accepted, at 100 each.
  EXPECT_EQ(state().Credit, 200);
}

TEST_F(TokenPipelineTest, CrcFailureSetsServerStatusOnAnEa07MeterOnly) {
  // Under the default EA type a CRC failure writes 0F to the server status register. After
  // selecting EA type 1 with a MISTY1 key, a CRC failure still shows status 0D but leaves the
  // register at 00, and a good token is credited.
  state().Register(kServerStatus) = "00";
  EXPECT_EQ(Process(Corrupted(MakeCreditToken(0, kNewTid, 100))), TokenResult::kRefused);
  EXPECT_EQ(state().Register(kServerStatus), "0F");

  ui().EATypeBox.Select(1);
  state().UUT_Values.MeterKey = kDefaultMisty1Key;
  state().Register(kServerStatus) = "00";
  EXPECT_EQ(Process(Corrupted(MakeCreditToken(0, kNewTid, 100, kDefaultMisty1Key))),
            TokenResult::kRefused);
  EXPECT_EQ(TokenStatus(), "0D");
  EXPECT_EQ(state().Register(kServerStatus), "00");
  EXPECT_EQ(Process(MakeCreditToken(0, kNewTid, 100, kDefaultMisty1Key)), TokenResult::kAccepted);
  EXPECT_EQ(state().Credit, 100);
}

TEST_F(TokenPipelineTest, KeyTextThatDoesNotConvertRefusesTheToken) {
  // A NULL key, fifteen hex digits and sixteen with a non-hex digit all refuse a credit token as a
  // CRC Error, while the reserved class still shows Func Error. Text past the sixteenth digit does
  // not stop the default key converting.
  for (const char* key : {"NULL", "3C5A96E1F0B4D28", "3C5A96E1F0B4D28Z"}) {
    SCOPED_TRACE(key);
    state().UUT_Values.MeterKey = key;
    EXPECT_EQ(Process(MakeCreditToken(0, kNewTid, 100)), TokenResult::kRefused);
    EXPECT_EQ(Shown(), "CRC Error");
    EXPECT_EQ(Process(MakeToken(kReservedClass, 0, kNewTid, 0)), TokenResult::kRefused);
    EXPECT_EQ(Shown(), "Func Error");
  }
  state().UUT_Values.MeterKey = std::string(testing::kDefaultStaKey) + "FFFF";
  EXPECT_EQ(Process(MakeCreditToken(0, kNewTid, 100)), TokenResult::kAccepted);
}

TEST_F(TokenPipelineTest, NewIdentifierNamesTheTokenAsEntered) {
  // The grouped 24-character form is what is stored in kLastCreditToken, both in memory and in the
  // register file.
  const std::string token = Grouped(MakeCreditToken(0, kNewTid, 100));
  ASSERT_EQ(token.size(), 24u);
  EXPECT_EQ(Process(token), TokenResult::kAccepted);
  EXPECT_EQ(state().Register(kLastCreditToken), token);
  EXPECT_EQ(RegisterFileValue(kLastCreditToken), token);
  EXPECT_EQ(state().Register(kLastCreditTokenId), "5A45B0");
  EXPECT_EQ(RegisterFileValue(kLastCreditTokenId), "5A45B0");
}

// A KeyType Error (0C) and a refused water credit both leave registers 2012 and 2013 empty in the
// file. Because the identifier was not stored, the same credit is then accepted.
TEST_F(TokenPipelineTest, RefusalsBeforeTheIdentifierCheckKeepRegisters2012And2013) {
  state().UUT_Values.KeyType = "1";
  EXPECT_EQ(Process(MakeCreditToken(0, kNewTid, 100)), TokenResult::kRefused);
  EXPECT_EQ(Shown(), "KeyType Error");
  EXPECT_EQ(TokenStatus(), "0C");
  state().UUT_Values.KeyType = "2";
  EXPECT_EQ(Process(MakeCreditToken(1, kNewTid, 100)), TokenResult::kRefused);
  EXPECT_EQ(RegisterFileValue(kLastCreditToken), "");
  EXPECT_EQ(RegisterFileValue(kLastCreditTokenId), "");
  // The identifier was not stored: the token is accepted now.
  EXPECT_EQ(Process(MakeCreditToken(0, kNewTid, 100)), TokenResult::kAccepted);
}

// With KEN 5A, 5B0000 is accepted while support is off. With support on, 5B0001 is Key Expired
// (0B), but 5B0000 is judged Used, because the history check comes first. 5AFFFF is absent and
// above the smallest stored identifier, so it is accepted.
TEST_F(TokenPipelineTest, IdentifierBeyondTheKeyExpiryNumber) {
  state().UUT_Values.KEN = "5A";
  const std::string beyond = MakeCreditToken(0, 0x5B0000, 100);
  EXPECT_EQ(Process(beyond), TokenResult::kAccepted);  // not tested while KEN support is off
  ui().KENSupportedBox.SetChecked(true);
  EXPECT_EQ(Process(MakeCreditToken(0, 0x5B0001, 100)), TokenResult::kRefused);
  EXPECT_EQ(Shown(), "Key Expired");
  EXPECT_EQ(TokenStatus(), "0B");
  EXPECT_EQ(Process(beyond), TokenResult::kRefused);  // used before expired
  EXPECT_EQ(Shown(), "Token Used");
  EXPECT_EQ(Process(MakeCreditToken(0, 0x5AFFFF, 100)), TokenResult::kAccepted);
}

TEST_F(TokenPipelineTest, EveryTokenEmptiesStatusPanel4) {
  ui().StatusBar1.SetPanel(4, "KCT Timeout!");
  // Even a one-digit text, refused at once, empties panel 4.
  Process("1");
  EXPECT_EQ(ui().StatusBar1.Panel(4), "");
}

}  // namespace
}  // namespace ardvane

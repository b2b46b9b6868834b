/*
 * Tests key change token sets entered with the meter's present key through EnterKct. The two-,
 * three- and four-token forms, in any order, replace the key together with its expiry number,
 * revision, type, tariff index and supply group code. A KCT1 whose key type the meter refuses is
 * refused. Rollover empties the identifier history, and a repeated KCT1 replaces the rollover of
 * the one before. An unfinished set times out counted from its first token, and the registers
 * survive an incomplete set. After a completed set, a credit token made with the new key shows
 * that the swap took effect.
 */
#include "token/key_change_tokens.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "crypto/decoder_key.h"
#include "crypto/key_change_set.h"
#include "crypto/token_text.h"
#include "support/test_tokens.h"
#include "support/token_fixture.h"
#include "token/tid_history.h"

namespace ardvane {
namespace {

using crypto::EncryptionAlgorithm;
using testing::MakeCreditToken;

// The STA key has 16 hex digits and the MISTY1 key 32, matching the length rule of MakeToken.
constexpr char kNewStaKey[] = "0123456789ABCDEF";
constexpr char kNewMisty1Key[] = "0123456789ABCDEFFEDCBA9876543210";

// What each key change token shows, KCT1 first.
const char* const kTokenTexts[] = {"KCT1", "KCT2", "KCT3", "KCT4"};
// The token status that each part leaves while the set is incomplete, in the same order as
// kTokenTexts.
const char* const kKctTokenStatus[] = {"02", "03", "11", "12"};

// A set that gives key expiry number A5, key revision 3, key type DUTK and tariff index 5.
crypto::KeyChangeRequest Request(EncryptionAlgorithm algorithm,
                                 std::optional<std::uint32_t> supply_group_code,
                                 bool rollover = false) {
  // The new key must match the meter's algorithm; the expiry number A5, revision 3 and type 2
  // appear again as "A5", "3" and "32" in the checks.
  crypto::KeyChangeRequest request;
  request.new_key = *crypto::ParseDecoderKey(
      algorithm, algorithm == EncryptionAlgorithm::kSta ? kNewStaKey : kNewMisty1Key);
  request.key_expiry_number = 0xA5;
  request.key_revision_number = 3;
  request.key_type = 2;
  request.tariff_index = 5;
  request.supply_group_code = supply_group_code;
  // When set, rollover makes the completed set clear the token identifier history.
  request.rollover = rollover;
  return request;
}

class KeyChangeTokensTest : public testing::TokenFixture {
 protected:
  // EA position 1 and the MISTY1 key must change together, because EnterKct parses the key with
  // the algorithm EA names.
  void MakeMisty1Meter() {
    ui().EATypeBox.Select(1);
    state().UUT_Values.MeterKey = testing::kDefaultMisty1Key;
  }

  // Enters a key change token, encrypted with the meter's present key.
  TokenResult EnterKct(const crypto::DataFields& fields) {
    // Reading EA and MeterKey on each call means that once a set completes, the next token is
    // encrypted with the new key.
    const UutValues& values = state().UUT_Values;
    const crypto::DecoderKey key =
        *crypto::ParseDecoderKey(*crypto::ParseEncryptionAlgorithm(values.EA), values.MeterKey);
    return Process(crypto::EncodeTokenText(crypto::kManagementClass, fields, key));
  }

  const KeyChangeState& Parts() { return state().KeyChange; }
};

// order gives, for each step, the position in the set of the part entered.
struct FormCase {
  const char* name;
  EncryptionAlgorithm algorithm;
  std::optional<std::uint32_t> supply_group_code;
  std::vector<int> order;  // positions in the set, KCT1 = 0
};

// The size of the set follows from the request: STA without a supply group code gives two tokens,
// STA with one gives three, and MISTY1 gives four, as the ASSERT on the set size checks.
std::vector<FormCase> FormCases() {
  return {
      {"two tokens", EncryptionAlgorithm::kSta, std::nullopt, {0, 1}},
      {"two tokens, KCT2 first", EncryptionAlgorithm::kSta, std::nullopt, {1, 0}},
      {"three tokens", EncryptionAlgorithm::kSta, 0x01E240, {0, 1, 2}},
      {"three tokens, KCT3 first", EncryptionAlgorithm::kSta, 0x01E240, {2, 0, 1}},
      {"three tokens, KCT1 last", EncryptionAlgorithm::kSta, 0xFEDCBA, {2, 1, 0}},
      {"four tokens", EncryptionAlgorithm::kMisty1, 0xABCDEF, {0, 1, 2, 3}},
      {"four tokens, KCT4 first", EncryptionAlgorithm::kMisty1, 0x123456, {3, 2, 1, 0}},
  };
}

class KeyChangeFormTest : public KeyChangeTokensTest,
                          public ::testing::WithParamInterface<FormCase> {};

TEST_P(KeyChangeFormTest, ACompleteSetReplacesTheKeyInAnyOrder) {
  const FormCase& c = GetParam();
  SCOPED_TRACE(c.name);
  if (c.algorithm == EncryptionAlgorithm::kMisty1) MakeMisty1Meter();
  const std::vector<crypto::DataFields> set =
      crypto::KeyChangeDataFields(Request(c.algorithm, c.supply_group_code));
  ASSERT_EQ(set.size(), c.order.size());
  // Every part but the last must be accepted and show its own text and status whatever its place
  // in the order.
  for (std::size_t n = 0; n + 1 < c.order.size(); ++n) {
    EXPECT_EQ(EnterKct(set[c.order[n]]), TokenResult::kAccepted);
    EXPECT_EQ(Shown(), kTokenTexts[c.order[n]]);
    EXPECT_EQ(TokenStatus(), kKctTokenStatus[c.order[n]]);
  }
  // Whichever part arrives last completes the set.
  EXPECT_EQ(EnterKct(set[c.order.back()]), TokenResult::kAccepted);
  EXPECT_EQ(Shown(), "Keychange Done");
  EXPECT_EQ(TokenStatus(), "01");

  const std::string new_key = c.algorithm == EncryptionAlgorithm::kSta ? kNewStaKey : kNewMisty1Key;
  const UutValues& values = state().UUT_Values;
  EXPECT_EQ(values.MeterKey, new_key);
  EXPECT_EQ(MainValue("ALGOS", "MeterKey"), new_key);
  EXPECT_EQ(ui().MeterKeyBox.Text(), new_key);
  EXPECT_EQ(MainValue("ALGOS", "KEN"), "A5");
  EXPECT_EQ(RegisterFileValue(kKeyExpiryNumber), "A5");
  EXPECT_EQ(MainValue("ALGOS", "TI"), "05");
  EXPECT_EQ(state().Register(kTariffIndex), "05");
  EXPECT_EQ(values.KRN, "3");
  EXPECT_EQ(MainValue("ALGOS", "KeyType"), "2");
  EXPECT_EQ(ui().KeyTypeBox.Index(), 2);
  // Register kKeyRevisionKeyType joins revision 3 and type 2 into "32".
  EXPECT_EQ(state().Register(kKeyRevisionKeyType), "32");
  // Without a code in the set, the register file still holds 000000; the main settings are checked
  // only when a code was sent.
  const std::string code =
      c.supply_group_code ? std::to_string(*c.supply_group_code) : std::string("000000");
  EXPECT_EQ(RegisterFileValue(kSupplyGroupCode), code);
  if (c.supply_group_code) {
    EXPECT_EQ(MainValue("ALGOS", "SGC"), code);
  }
  // Completion stops the timeout timer and clears the collected parts.
  EXPECT_FALSE(meter().KeychangeTimer.Enabled());
  EXPECT_EQ(Parts().Kct1Received, 0);

  // The next token is decrypted with the new key.
  EXPECT_EQ(Process(MakeCreditToken(0, 0x600001, 100, new_key)), TokenResult::kAccepted);
  EXPECT_EQ(state().Credit, 100);
  EXPECT_TRUE(host_.errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Forms, KeyChangeFormTest, ::testing::ValuesIn(FormCases()));

TEST_F(KeyChangeTokensTest, AnEa11MeterWaitsForAllFourTokens) {
  MakeMisty1Meter();
  const auto set = crypto::KeyChangeDataFields(Request(EncryptionAlgorithm::kMisty1, 7));
  // Three parts of the four-token MISTY1 set are accepted but do not complete it.
  for (int n = 0; n < 3; ++n) EXPECT_EQ(EnterKct(set[n]), TokenResult::kAccepted);
  EXPECT_EQ(Shown(), "KCT3");
  EXPECT_EQ(TokenStatus(), "11");
  EXPECT_EQ(state().UUT_Values.MeterKey, testing::kDefaultMisty1Key);
}

struct KeyTypeCase {
  int meter_key_type;  // KeyTypeBox position
  int carrier;         // TokenCarrierBox position: 0 "TCT=01", 1 "TCT=02"
  int token_key_type;
  bool accepted;
};

class KeyTypeTest : public KeyChangeTokensTest,
                    public ::testing::WithParamInterface<KeyTypeCase> {};

TEST_P(KeyTypeTest, Kct1OfAKeyTypeTheMeterRefusesIsRefused) {
  const KeyTypeCase& c = GetParam();
  ui().KeyTypeBox.Select(c.meter_key_type);
  ui().TokenCarrierBox.Select(c.carrier);
  crypto::KeyChangeRequest request = Request(EncryptionAlgorithm::kSta, std::nullopt);
  request.key_type = static_cast<std::uint8_t>(c.token_key_type);
  const auto set = crypto::KeyChangeDataFields(request);
  // A KCT2 already collected stays collected whatever happens to KCT1.
  EnterKct(set[1]);
  EXPECT_EQ(EnterKct(set[0]), c.accepted ? TokenResult::kAccepted : TokenResult::kRefused);
  EXPECT_EQ(Shown(), c.accepted ? "Keychange Done" : "KeyType Error");
  EXPECT_EQ(TokenStatus(), c.accepted ? "01" : "05");
  EXPECT_FALSE(meter().KeychangeTimer.Enabled());
  // A refused KCT1 stops the timer but leaves the earlier KCT2 counted.
  EXPECT_EQ(Parts().Kct2Received, c.accepted ? 0 : 1);
  // The key changes exactly when KCT1 is accepted.
  EXPECT_EQ(state().UUT_Values.MeterKey == kNewStaKey, c.accepted);
}

// In these cases, token key type 0 is accepted only on meter key type 0 with carrier 1, and type 3
// only on meter key type 0 with carrier 0; meter key type 1 takes types 1 and 2 but not 0.
INSTANTIATE_TEST_SUITE_P(KeyTypes, KeyTypeTest,
                         ::testing::Values(KeyTypeCase{0, 1, 0, true}, KeyTypeCase{1, 1, 0, false},
                                           KeyTypeCase{2, 0, 0, false}, KeyTypeCase{0, 1, 3, false},
                                           KeyTypeCase{2, 0, 3, false}, KeyTypeCase{0, 0, 3, true},
                                           KeyTypeCase{1, 1, 1, true}, KeyTypeCase{1, 1, 2, true}));

TEST_F(KeyChangeTokensTest, RolloverStartsTheIdentifiersAgain) {
  const auto set =
      crypto::KeyChangeDataFields(Request(EncryptionAlgorithm::kSta, std::nullopt, true));
  // Rollover travels in KCT1, and the KCT2 that completes the set clears every entry of the
  // history to 000000.
  EnterKct(set[0]);
  EXPECT_EQ(EnterKct(set[1]), TokenResult::kAccepted);
  for (int k = 0; k < TidHistory::kEntries; ++k) {
    EXPECT_EQ(meter().Settings().ReadSetting(state().TidFilePath, "TID", std::to_string(k)),
              "000000");
  }
  // The identifier of the initial history is new again.
  EXPECT_EQ(Process(MakeCreditToken(0, 0x5A45A1, 10, kNewStaKey)), TokenResult::kAccepted);
}

TEST_F(KeyChangeTokensTest, ARepeatedKct1ReplacesTheRolloverOfTheOneBefore) {
  const auto with_rollover =
      crypto::KeyChangeDataFields(Request(EncryptionAlgorithm::kSta, std::nullopt, true));
  const auto without =
      crypto::KeyChangeDataFields(Request(EncryptionAlgorithm::kSta, std::nullopt));
  // The second KCT1 replaces the first, so the completed set has no rollover and the history keeps
  // 5A45A1, which is then refused as used.
  EnterKct(with_rollover[0]);
  EnterKct(without[0]);
  EXPECT_EQ(EnterKct(without[1]), TokenResult::kAccepted);
  EXPECT_EQ(Shown(), "Keychange Done");
  EXPECT_EQ(Process(MakeCreditToken(0, 0x5A45A1, 10, kNewStaKey)), TokenResult::kRefused);
  EXPECT_EQ(Shown(), "Token Used");
}

TEST_F(KeyChangeTokensTest, AnUnfinishedSetTimesOutFromItsFirstToken) {
  // The timeout of 45 lines up with the 45000 units of host time advanced below.
  ui().KCTTimeoutBox.SetText("45");
  const auto set = crypto::KeyChangeDataFields(Request(EncryptionAlgorithm::kSta, 0x01E240));
  EnterKct(set[0]);
  EXPECT_TRUE(meter().KeychangeTimer.Enabled());
  host_.Advance(30000);
  EXPECT_EQ(EnterKct(set[1]), TokenResult::kAccepted);
  EXPECT_EQ(Shown(), "KCT2");
  // The tariff index waits for the complete set.
  EXPECT_EQ(state().UUT_Values.TI, "1");
  // 30000 + 14999 is one short of 45000 counted from KCT1, so entering KCT2 did not restart the
  // wait.
  host_.Advance(14999);
  EXPECT_EQ(state().KeyChange.Kct2Received, 1);
  // At exactly 45000 after KCT1, the collected parts are dropped and the status bar reports the
  // timeout.
  host_.Advance(1);
  EXPECT_EQ(ui().StatusBar1.Panel(4), "KCT Timeout!");
  EXPECT_FALSE(meter().KeychangeTimer.Enabled());
  EXPECT_EQ(state().KeyChange.Kct1Received, 0);
  EXPECT_EQ(state().UUT_Values.TI, "1");

  // The set must be entered again: KCT3 alone completes nothing.
  EXPECT_EQ(EnterKct(set[2]), TokenResult::kAccepted);
  EXPECT_EQ(Shown(), "KCT3");
  EXPECT_EQ(state().UUT_Values.MeterKey, testing::kDefaultStaKey);
  // KCT3 alone starts a new wait of the same length, after which it is dropped too.
  host_.Advance(45000);
  EXPECT_EQ(state().KeyChange.Kct3Received, 0);
}

TEST_F(KeyChangeTokensTest, AnEa07MeterReloadsItsRegistersAfterAnIncompleteSet) {
  // A value stored through the register store must survive the register reload that follows the
  // incomplete set.
  meter().Registers().StoreValue(kGpsCoordinates, "00000000000000000001");
  EnterKct(crypto::KeyChangeDataFields(Request(EncryptionAlgorithm::kSta, std::nullopt))[0]);
  EXPECT_EQ(state().Register(kGpsCoordinates), "00000000000000000001");
}

}  // namespace
}  // namespace ardvane

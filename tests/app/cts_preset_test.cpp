/*
 * Tests ApplyCtsPreset and the CTSDefaultsBox selector through the token fixture. Each case first
 * puts the meter into a state that differs from every expected result, applies one preset number
 * and then checks several things together. These are the key, key type, credit and stored preset
 * number, and a common reset expected after each number. Further tests check that the selector
 * applies an entry only when it changes, that a preset cancels a key change set under way and that
 * the KEN field follows the HEXKEN check box.
 */
#include "app/cts_preset.h"

#include <gtest/gtest.h>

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

constexpr char kPresetStaKey[] = "6E2F0A93C4B1D785";
constexpr char kPresetMisty1Key[] = "6E2F0A93C4B1D785F1E2D3C4B5A69788";

class CtsPresetTest : public testing::TokenFixture {
 protected:
  // Each TID history slot is read back from the TID file by its index, so the check sees what was
  // stored there.
  std::vector<std::string> TidEntries() {
    std::vector<std::string> entries;
    for (int k = 0; k < TidHistory::kEntries; ++k) {
      entries.push_back(
          meter().Settings().ReadSetting(state().TidFilePath, "TID", std::to_string(k)));
    }
    return entries;
  }
};

TEST_F(CtsPresetTest, EachPresetSetsItsKeyKeyTypeCreditAndRecord) {
  const struct {
    int n;
    bool misty1;
    const char* key;
    int key_type;
    int credit;
    const char* shown;
    const char* cts_default;  // "6": kept from before
  } cases[] = {
      {0, false, testing::kDefaultStaKey, 2, 0, "0.0", "0"},
      {0, true, testing::kDefaultMisty1Key, 2, 0, "0.0", "0"},
      {1, false, kPresetStaKey, 0, 10000000, "1000000.0", "1"},
      {1, true, kPresetMisty1Key, 0, 10000000, "1000000.0", "1"},
      {2, false, kPresetStaKey, 0, 0, "0.0", "6"},
      {3, true, kPresetMisty1Key, 0, 0, "0.0", "6"},
      {4, false, kPresetStaKey, 0, 0, "0.0", "6"},
      {5, false, testing::kDefaultStaKey, 0, 0, "0.0", "5"},
      {6, true, testing::kDefaultMisty1Key, 0, 0, "0.0", "6"},
      {7, false, testing::kDefaultStaKey, 0, 0, "0.0", "7"},
      // Any other number does the common reset only.
      {9, false, kPresetStaKey, 0, 0, "0.0", "6"},
      {-1, true, kPresetMisty1Key, 0, 0, "0.0", "6"},
  };
  // One fixture serves every case, so each iteration first rewrites every value the preset is
  // expected to change.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.n) + (c.misty1 ? " EA 11" : " EA 07"));
    // Index 1 chooses EA 11 and index 0 chooses EA 07, as in the trace label. The EA type decides
    // the expected key and KCT count.
    ui().EATypeBox.Select(c.misty1 ? 1 : 0);
    // A KRN of 4 here makes the key revision register below read "4" followed by the key type.
    ui().KRNBox.SetText("4");
    // Key type index 3 differs from both expected results, 0 and 2.
    ui().KeyTypeBox.Select(3);
    ui().LockoutEnabledBox.SetChecked(true);
    // The 6 written here is what cases 2, 3, 4, 9 and -1 expect to find afterwards.
    meter().WriteMain("OPERATIONAL", "CTSDefault", "6");
    meter().Tids().ResetTidHistory("123456");
    // Both registers are set to non-reset values so that the reset below is visible.
    meter().Registers().StoreValue(kGpsCoordinates, "00000000000000000001");
    meter().Registers().Store(kTokenLockoutTimeRemaining, "0010");
    // A credit of 55 and three rejected tokens differ from every expected result.
    state().Credit = 55;
    state().RejectedTokenCount = 3;
    // The messages are cleared so the check below sees only those raised by the preset.
    host_.messages.clear();

    meter().Presets().ApplyCtsPreset(c.n);

    // No preset raises a message to the host.
    EXPECT_TRUE(host_.messages.empty());
    EXPECT_EQ(ui().MeterKeyBox.Text(), c.key);
    EXPECT_EQ(state().UUT_Values.MeterKey, c.key);
    EXPECT_EQ(MainValue("ALGOS", "MeterKey"), c.key);
    EXPECT_EQ(ui().KeyTypeBox.Index(), c.key_type);
    EXPECT_EQ(state().UUT_Values.KeyType, std::to_string(c.key_type));
    EXPECT_EQ(MainValue("ALGOS", "KeyType"), std::to_string(c.key_type));
    // With KRN 4 and key type 2, the register reads "42"; with key type 0, it reads "40".
    EXPECT_EQ(RegisterFileValue(kKeyRevisionKeyType), "4" + std::to_string(c.key_type));
    EXPECT_EQ(state().Credit, c.credit);
    EXPECT_EQ(ui().MeterCreditBox.Text(), std::to_string(c.credit));
    // The credit shows in tenths, so 10000000 appears as 1000000.0 and 0 as 0.0.
    EXPECT_EQ(ui().CreditDisplay.Text(), c.shown);
    EXPECT_EQ(MainValue("OPERATIONAL", "CTSDefault"), c.cts_default);
    // The number of supported KCTs follows only the EA type: 04 for EA 11 and 02 for EA 07.
    EXPECT_EQ(RegisterFileValue(kNumberOfKctSupported), c.misty1 ? "04" : "02");

    // The common reset.
    EXPECT_EQ(TidEntries(), std::vector<std::string>(TidHistory::kEntries, "5A45A1"));
    EXPECT_EQ(RegisterFileValue(kGpsCoordinates), "00315813009025525500");
    EXPECT_EQ(state().RejectedTokenCount, 0);
    // The lockout is off both in the check box and in the state, and its remaining time is zeroed.
    EXPECT_FALSE(ui().LockoutEnabledBox.Checked());
    EXPECT_EQ(state().LockoutEnabled, 0);
    EXPECT_EQ(state().Register(kTokenLockoutTimeRemaining), "0000");
    // The DRN is zeroed in the field, the state, the main file and the register alike.
    EXPECT_EQ(ui().DRNNumberBox.Text(), "00000000000");
    EXPECT_EQ(state().UUT_Values.DRN, "00000000000");
    EXPECT_EQ(MainValue("OPERATIONAL", "MeterNumber"), "00000000000");
    EXPECT_EQ(state().Register(kDecoderReferenceNumber11), "00000000000");
    // KEN becomes FF in the field, the state and the main file.
    EXPECT_EQ(ui().KENBox.Text(), "FF");
    EXPECT_EQ(state().UUT_Values.KEN, "FF");
    EXPECT_EQ(MainValue("ALGOS", "KEN"), "FF");
  }
}

TEST_F(CtsPresetTest, ThePresetSelectorAppliesTheEntryChosen) {
  // Selecting entry 1 applies preset 1, as the credit and the stored number show.
  ui().CTSDefaultsBox.Select(1);
  EXPECT_EQ(state().Credit, 10000000);
  EXPECT_EQ(MainValue("OPERATIONAL", "CTSDefault"), "1");
  // Choosing the entry already chosen applies nothing again.
  state().Credit = 20;
  ui().CTSDefaultsBox.Select(1);
  EXPECT_EQ(state().Credit, 20);
  // Entry 5 restores the default STA key and zeroes the credit.
  ui().CTSDefaultsBox.Select(5);
  EXPECT_EQ(ui().MeterKeyBox.Text(), testing::kDefaultStaKey);
  EXPECT_EQ(state().Credit, 0);
}

TEST_F(CtsPresetTest, APresetEndsAKeyChangeSetUnderWay) {
  // The token is built from the first key change data field toward the preset key under revision
  // 2. It is encrypted with the default STA key, which the meter accepts.
  crypto::KeyChangeRequest request;
  request.new_key = *crypto::ParseDecoderKey(crypto::EncryptionAlgorithm::kSta, kPresetStaKey);
  request.key_revision_number = 2;
  const crypto::DecoderKey key =
      *crypto::ParseDecoderKey(crypto::EncryptionAlgorithm::kSta, testing::kDefaultStaKey);
  // Only the first token of the set is processed, so the set is left half received with its timer
  // running.
  Process(crypto::EncodeTokenText(crypto::kManagementClass, crypto::KeyChangeDataFields(request)[0],
                                  key));
  ASSERT_EQ(state().KeyChange.Kct1Received, 1);
  ASSERT_TRUE(meter().KeychangeTimer.Enabled());

  // Applying a preset must stop the timer and clear what the first token recorded.
  meter().Presets().ApplyCtsPreset(2);
  EXPECT_FALSE(meter().KeychangeTimer.Enabled());
  EXPECT_EQ(state().KeyChange.Kct1Received, 0);
  EXPECT_EQ(state().KeyChange.NewKrn, 0);
}

TEST_F(CtsPresetTest, WithHexOffTheKenFieldShowsTheKenInDecimal) {
  // With HEXKEN off, the field shows 255 while the stored KEN stays FF.
  ui().HEXKEN.SetChecked(false);
  meter().Presets().ApplyCtsPreset(0);
  EXPECT_EQ(ui().KENBox.Text(), "255");
  EXPECT_EQ(MainValue("ALGOS", "KEN"), "FF");
  // Leaving the page stores the same KEN again.
  ui().Pages.Show(Page::kMeterSettings);
  ui().Pages.Show(Page::kMeterPanel);
  EXPECT_TRUE(host_.messages.empty());
  EXPECT_EQ(MainValue("ALGOS", "KEN"), "FF");
}

}  // namespace
}  // namespace ardvane

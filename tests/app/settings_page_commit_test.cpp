/*
 * Checks the commit that runs when the settings page loses the focus. The fields are typed without
 * leaving them, and switching to the meter panel then checks and stores them in a fixed order. A
 * text that cannot be read shows its message and is skipped while the later fields still commit,
 * but a value out of range shows its message and ends the commit, so every later field keeps its
 * old stored value. Steps lists the fields in that commit order.
 */
#include "app/settings_page_commit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/meter_fixture.h"

namespace ardvane {
namespace {

// One field of the page in commit order, with a valid text and what it stores.
struct Step {
  TextControl* field;
  const char* text;
  const char* section;
  const char* key;
  // The normalised value the main file should hold afterwards, for example "030" kept as "30".
  const char* stored;
};

class SettingsPageCommitTest : public testing::MeterFixture {
 protected:
  // The settings page is shown first, so that LeavePage is a real exit from it and starts the
  // commit.
  SettingsPageCommitTest() {
    EXPECT_EQ(meter().Start(), 0);
    ui().Pages.Show(Page::kMeterSettings);
    host_.messages.clear();
  }

  // The focus leaves the settings page.
  void LeavePage() { ui().Pages.Show(Page::kMeterPanel); }

  // The expectations compare positions in this list, so the order must match the commit order; the
  // position constants below depend on it too.
  std::vector<Step> Steps() {
    return {
        {&ui().MaxCreditBox, "2000", "SUPPORT", "MaxCredit", "2000"},
        {&ui().LockoutTimeBox, "030", "OPERATIONAL", "LockoutTime", "30"},
        {&ui().KCTTimeoutBox, "45", "OPERATIONAL", "KCTTimeout", "45"},
        {&ui().TIBox, "12", "ALGOS", "TI", "12"},
        {&ui().MeterKeyBox, "0123456789abcdef", "ALGOS", "MeterKey", "0123456789ABCDEF"},
        {&ui().MeterCreditBox, "250", "OPERATIONAL", "Credit", "250"},
        {&ui().MeterLoadBox1, "1500", "OPERATIONAL", "MeterLoad1", "1500"},
        {&ui().MeterLoadBox2, "700", "OPERATIONAL", "MeterLoad2", "700"},
        {&ui().MeterLoadBox3, "800", "OPERATIONAL", "MeterLoad3", "800"},
        {&ui().KENBox, "a5", "ALGOS", "KEN", "A5"},
        {&ui().KRNBox, "3", "ALGOS", "KRN", "3"},
        {&ui().LockoutTimeIncrement, "12", "ALGOS", "LOCKOUTTIMEINC", "12"},
        {&ui().FirmwareVersion, "0203", "SUPPORT", "FirmwareVersion", "0203"},
    };
  }
};

// Each case puts one bad text into one field and then checks which of the fields still reached the
// main file.
TEST_F(SettingsPageCommitTest, AnUnreadableValueIsSkippedAndARangeFailureEndsTheCommit) {
  // Positions 6 to 8 are the three load fields.
  constexpr int kFirstLoad = 6;
  constexpr int kLastLoad = 8;
  const struct {
    int step;
    const char* text;
    const char* message;
    // Whether the failure ends the commit rather than just skipping its own field.
    bool ends;
  } cases[] = {
      {-1, nullptr, nullptr, false},
      {0, "x", "Invalid credit value - Integers only please", false},
      {1, "x", "Invalid time value - Integers only please", false},
      {2, "x", "Invalid time value - Integers only please", false},
      {3, "x", "Invalid TI value - Integers from 01 to 99 only please", false},
      {3, "0", "TI range is 01 to 99!", true},
      {4, "0123456789ABCDEZ", "Invalid key value - Hex values only please", false},
      {4, "0123", "Incorrect key length!", true},
      {5, "x", "Invalid credit value - Integers only please (in 100wH)", false},
      {6, "x", "Invalid load value - Integers only please (in Watts)", false},
      {7, "x", "Invalid load value - Integers only please (in Watts)", false},
      {9, "zz", "Invalid KEN value - Hex values from 1 to ff only please", false},
      {9, "0", "KEN range is 1 to ff!", true},
      {10, "a", "Invalid KRN value - Integers from 1 to 9 only please", false},
      {10, "0", "KRN range is 1 to 9!", true},
      {11, "x", "Invalid LockoutTime Increment value - Integers from 1 to 99 only please", false},
      {11, "101", "time range range is 1 to 100!", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    // A fresh meter: without its main file start-up writes every default again.
    std::filesystem::remove(state().MainSettingsPath);
    // The meter starts again, so every case begins from the defaults instead of the previous
    // case's values.
    Restart();
    ASSERT_EQ(meter().Start(), 0);
    ui().Pages.Show(Page::kMeterSettings);
    const std::vector<Step> steps = Steps();
    std::vector<std::string> before;
    // The old values are read before typing, and the fields are filled without leaving them, so
    // nothing is stored until the page is left.
    for (const Step& step : steps) {
      before.push_back(MainValue(step.section, step.key));
      step.field->Type(step.text);
    }
    // Case -1 changes no field and expects every step to be stored.
    if (c.step >= 0) steps[c.step].field->Type(c.text);
    // Messages raised while typing are dropped, so only the commit's message is compared.
    host_.messages.clear();
    LeavePage();
    EXPECT_EQ(host_.messages,
              c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    for (int i = 0; i < static_cast<int>(steps.size()); ++i) {
      SCOPED_TRACE(steps[i].key);
      // A load that does not read skips the loads after it.
      const bool skipped_load = c.step >= kFirstLoad && c.step <= kLastLoad && i <= kLastLoad;
      // Every earlier step is stored and the failing step never is. For example, a step of 3 with
      // "0" ends the commit, so steps 4 to 12 keep their old values, while a step of 6 with "x"
      // skips steps 7 and 8 and still stores step 9 onward.
      const bool stored = c.step < 0 || i < c.step || (i > c.step && !c.ends && !skipped_load);
      EXPECT_EQ(MainValue(steps[i].section, steps[i].key), stored ? steps[i].stored : before[i]);
    }
  }
}

// When the field is left on its own, the lockout time reaches the register file; the page commit
// updates only the register table and the main file.
TEST_F(SettingsPageCommitTest, TheLockoutTimeGoesToTheRegisterTableOnly) {
  // Read first, so it shows that the commit leaves the file value untouched.
  const std::string file_value = RegisterFileValue(kTokenLockoutTimeRemaining);
  ui().LockoutTimeBox.Type("030");
  LeavePage();
  EXPECT_EQ(MainValue("OPERATIONAL", "LockoutTime"), "30");
  EXPECT_EQ(state().Register(kTokenLockoutTimeRemaining), "001E");
  EXPECT_EQ(RegisterFileValue(kTokenLockoutTimeRemaining), file_value);
}

// The second algorithm needs a 32-digit key, so a 16-digit one fails both when the field is left
// and again in the commit.
TEST_F(SettingsPageCommitTest, AKeyOfTheOtherAlgorithmsLengthStopsTheCommitAtTheKey) {
  ui().EATypeBox.Select(1);
  ui().MeterKeyBox.Type("0123456789ABCDEF");
  ui().MeterCreditBox.Type("250");
  ui().FirmwareVersion.Type("0203");
  host_.messages.clear();
  ui().MeterKeyBox.Leave();
  LeavePage();
  // The field's rule and then the commit report it.
  EXPECT_EQ(host_.messages,
            (std::vector<std::string>{"Incorrect key length!", "Incorrect key length!"}));
  // The commit stopped at the key, so the later credit stays at its default and the firmware
  // version stays missing.
  EXPECT_EQ(MainValue("OPERATIONAL", "Credit"), "0");
  EXPECT_EQ(MainValue("SUPPORT", "FirmwareVersion"), "NULL");
}

// After a refused number, the commit does not store the number still in the field; the last number
// that passed stays in the main file.
TEST_F(SettingsPageCommitTest, TheMeterNumberIsStoredOnlyAfterItPassedItsChecks) {
  ui().DRNNumberBox.Type("79927398713");
  ui().DRNNumberBox.Leave();
  ui().Pages.Show(Page::kMeterSettings);
  ui().DRNNumberBox.Type("000000000000");
  ui().DRNNumberBox.Leave();
  LeavePage();
  EXPECT_EQ(state().DRNValid, 0);
  EXPECT_EQ(MainValue("OPERATIONAL", "MeterNumber"), "79927398713");
}

// With hexadecimal off, the commit reads "16" as decimal and stores it as hexadecimal "10".
TEST_F(SettingsPageCommitTest, WithHexOffTheKenIsReadAsTheDecimalTheFieldShows) {
  ui().HEXKEN.SetChecked(false);
  ui().KENBox.Type("16");
  ui().KRNBox.Type("3");
  LeavePage();
  EXPECT_TRUE(host_.messages.empty());
  EXPECT_EQ(MainValue("ALGOS", "KEN"), "10");
  EXPECT_EQ(state().UUT_Values.KEN, "10");
  EXPECT_EQ(MainValue("ALGOS", "KRN"), "3");
}

}  // namespace
}  // namespace ardvane

/*
 * Checks the rules behind the selection boxes and switches of the settings page: meter type,
 * phases, key type, algorithm, token carrier, the support switches, lockout and the hexadecimal
 * KEN switch. Each change is followed into the main settings file, the meter state, the labels and
 * pictures, and the register file and table where they apply. The fixture starts the meter and
 * drops its start-up messages before each test.
 */
#include "app/settings_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/meter_fixture.h"

namespace ardvane {
namespace {

class SettingsRulesTest : public testing::MeterFixture {
 protected:
  SettingsRulesTest() {
    EXPECT_EQ(meter().Start(), 0);
    host_.messages.clear();
  }

  // The meter type pictures shown, in the order electricity, water, gas, time, currency.
  std::string Pictures() {
    // Joins the script values of the five pictures in a fixed order, so "10001" means that the
    // electricity and currency pictures are set.
    std::string shown;
    for (const PictureControl* picture : {&ui().ElectricityImage, &ui().WaterImage, &ui().GasImage,
                                          &ui().TimeImage, &ui().CurrencyImage}) {
      shown += picture->ScriptValue();
    }
    return shown;
  }
};

// Each meter type sets the stored name, the caption, the unit text in both the label and the
// state, the currency flag and the pictures.
TEST_F(SettingsRulesTest, MeterTypeSetsNameCaptionsPicturesAndUnit) {
  const struct {
    const char* name;
    const char* caption;
    const char* unit;
    const char* pictures;
  } types[] = {
      {"Electricity", "Electricity Meter (kWh)", "kWh", "10000"},
      {"Water", "Water Meter (kL)", "kL", "01000"},
      {"Gas", "Gas Meter (m3)", "m3", "00100"},
      {"Time", "Time Meter (min)", "min", "00010"},
      {"ElectCurrency", "Elec Currency Meter", "$", "10001"},
      {"WaterCurrency", "Water Currency Meter", "$", "01001"},
      {"GasCurrency", "Gas Currency Meter", "$", "00101"},
      {"TimeCurrency", "Time Currency Meter", "$", "00011"},
  };
  // From the last to the first, so that every position is a change.
  for (int position = 7; position >= 0; --position) {
    const auto& type = types[position];
    SCOPED_TRACE(type.name);
    // Selecting the box is enough to run the rule; no field has to lose the focus.
    ui().MeterTypeBox.Select(position);
    EXPECT_EQ(MainValue("METERTYPE", "MeterType"), type.name);
    EXPECT_EQ(state().UUT_Values.MeterType, type.name);
    EXPECT_EQ(ui().MeterLabel.Text(), type.caption);
    EXPECT_EQ(ui().UnitLabel.Text(), type.unit);
    EXPECT_EQ(state().UnitText, type.unit);
    // Positions 4 to 7 are the currency meters.
    EXPECT_EQ(state().CurrencyMeter, position >= 4 ? 1 : 0);
    EXPECT_EQ(Pictures(), type.pictures);
  }
}

// Position 1 stores "3" phases. Going back to single phase, position 0, unchecks phase imbalance
// and stores it as off in both the file and the state.
TEST_F(SettingsRulesTest, SinglePhaseSwitchesPhaseImbalanceOff) {
  ui().PhasesBox.Select(1);
  EXPECT_EQ(MainValue("METERTYPE", "Phases"), "3");
  ui().PhaseImbalanceBox.SetChecked(true);
  EXPECT_EQ(MainValue("SUPPORT", "PhaseImbalance"), "1");
  EXPECT_EQ(state().PhaseImbalanceSupported, 1);
  ui().PhasesBox.Select(0);
  EXPECT_FALSE(ui().PhaseImbalanceBox.Checked());
  EXPECT_EQ(MainValue("SUPPORT", "PhaseImbalance"), "0");
  EXPECT_EQ(state().PhaseImbalanceSupported, 0);
  EXPECT_EQ(state().UUT_Values.Phases, "1");
}

// Register 200A is built from the KRN field text followed by the key type, so "4" and "3" give
// "43".
TEST_F(SettingsRulesTest, KeyTypeStoresRegister200AFromKrn) {
  // Set without leaving the field, so the register takes the KRN from the field text and not from
  // a stored value.
  ui().KRNBox.SetText("4");
  ui().KeyTypeBox.Select(3);
  EXPECT_EQ(MainValue("ALGOS", "KeyType"), "3");
  EXPECT_EQ(state().UUT_Values.KeyType, "3");
  EXPECT_EQ(RegisterFileValue(kKeyRevisionKeyType), "43");
  EXPECT_EQ(state().Register(kKeyRevisionKeyType), "43");
}

// The register file holds the count of key change tokens as two digits ("03"), while the table
// holds "3". The algorithm forces that count: the second algorithm gives "4", the first gives "2".
TEST_F(SettingsRulesTest, AlgorithmSetsTheNumberOfKeyChangeTokens) {
  ui().NoOfKCTBox.Select(1);
  EXPECT_EQ(MainValue("SUPPORT", "NTOK"), "3");
  EXPECT_EQ(RegisterFileValue(kNumberOfKctSupported), "03");
  EXPECT_EQ(state().Register(kNumberOfKctSupported), "3");
  ui().EATypeBox.Select(1);
  EXPECT_EQ(ui().NoOfKCTBox.Selected(), "4");
  EXPECT_EQ(MainValue("SUPPORT", "NTOK"), "4");
  EXPECT_EQ(MainValue("ALGOS", "EA"), "11");
  EXPECT_EQ(state().UUT_Values.EA, "11");
  EXPECT_EQ(RegisterFileValue(kEncryptionAlgorithm), "11");
  EXPECT_EQ(RegisterFileValue(kNumberOfKctSupported), "04");
  // The table keeps its 2008 until the next load.
  EXPECT_EQ(state().Register(kEncryptionAlgorithm), "07");
  ui().EATypeBox.Select(0);
  EXPECT_EQ(ui().NoOfKCTBox.Selected(), "2");
  EXPECT_EQ(MainValue("SUPPORT", "NTOK"), "2");
}

// The third carrier shows a message, and the selection goes back to the second carrier, whose
// stored "02" is unchanged.
TEST_F(SettingsRulesTest, VendingTokenCarrierIsRefusedAndTheStoredOneShowsAgain) {
  ui().TokenCarrierBox.Select(0);
  EXPECT_EQ(ui().TCTLabel.Text(), "TCT=01");
  ui().TokenCarrierBox.Select(1);
  EXPECT_EQ(ui().TCTLabel.Text(), "TCT=02");
  EXPECT_EQ(state().UUT_Values.TokenCarrierType, "02");
  ui().TokenCarrierBox.Select(2);
  EXPECT_EQ(host_.messages, std::vector<std::string>{"VTC=08 not yet implemented"});
  EXPECT_EQ(ui().TokenCarrierBox.Index(), 1);
  EXPECT_EQ(MainValue("SUPPORT", "TCT"), "02");
  EXPECT_EQ(state().UUT_Values.TokenCarrierType, "02");
}

// Every switch stores "1" or "0", and some also set a state flag; a null flag means there is none
// to check.
TEST_F(SettingsRulesTest, SwitchesStoreTheirState) {
  const struct {
    SwitchControl* box;
    const char* section;
    const char* key;
    int* flag;
  } switches[] = {
      {&ui().TamperBox, "SUPPORT", "Tamper", &state().TamperSupported},
      {&ui().PhaseImbalanceBox, "SUPPORT", "PhaseImbalance", &state().PhaseImbalanceSupported},
      {&ui().KENSupportedBox, "SUPPORT", "KENSupported", &state().KENSupported},
      {&ui().LockoutEnabledBox, "SUPPORT", "LockoutEnabled", &state().LockoutEnabled},
      {&ui().DisconnectInTamper, "SUPPORT", "DisconnectInTamper", nullptr},
      {&ui().CommPortEnabled, "OPERATIONAL", "CommPortEnabled", nullptr},
  };
  for (const auto& s : switches) {
    SCOPED_TRACE(s.key);
    // Flips to the opposite state and then back, so both a "1" and a "0" are written whatever the
    // start state was.
    for (bool on : {!s.box->Checked(), s.box->Checked()}) {
      s.box->SetChecked(on);
      EXPECT_EQ(MainValue(s.section, s.key), on ? "1" : "0");
      if (s.flag) {
        EXPECT_EQ(*s.flag, on ? 1 : 0);
      }
    }
  }
}

// Turning lockout off ends a running lockout: the stored time, the register file, the field and
// the label are all reset.
TEST_F(SettingsRulesTest, LockoutOffEndsTheLockout) {
  ui().LockoutEnabledBox.SetChecked(true);
  ui().LockoutTime.SetText("12");
  ui().LockoutLabel.SetVisible(true);
  // The register is given a running value first, so its reset to "0" can be seen.
  meter().Registers().Store(kTokenLockoutTimeRemaining, "000C");
  ui().LockoutEnabledBox.SetChecked(false);
  EXPECT_EQ(MainValue("OPERATIONAL", "LockoutTime"), "0");
  EXPECT_EQ(RegisterFileValue(kTokenLockoutTimeRemaining), "0");
  EXPECT_EQ(state().LockoutEnabled, 0);
  EXPECT_EQ(ui().LockoutTime.Text(), "0");
  EXPECT_FALSE(ui().LockoutLabel.Visible());
}

// The switch converts the KEN field between hexadecimal and decimal, for example 0x1F to "31" and
// 255 to "FF", and changes the label to match.
TEST_F(SettingsRulesTest, HexSwitchConvertsTheKen) {
  ASSERT_TRUE(ui().HEXKEN.Checked());
  ui().KENBox.SetText("1F");
  ui().HEXKEN.SetChecked(false);
  EXPECT_EQ(ui().KENBox.Text(), "31");
  EXPECT_EQ(ui().KENLabel.Text(), "KEN (DECIMAL)");
  ui().KENBox.SetText("255");
  ui().HEXKEN.SetChecked(true);
  EXPECT_EQ(ui().KENBox.Text(), "FF");
  EXPECT_EQ(ui().KENLabel.Text(), "KEN (HEX)");
  EXPECT_EQ(MainValue("ALGOS", "KEN"), "FF");  // the field's conversion is not stored

  // Switching to decimal turns "FF" into "255", and the text is then replaced with one that cannot
  // be converted back.
  ui().KENBox.SetText("FF");
  ui().HEXKEN.SetChecked(false);
  ui().KENBox.SetText("1x");
  ui().HEXKEN.SetChecked(true);
  // This goes to the host's error list, not its message list.
  EXPECT_EQ(host_.errors, std::vector<std::string>{"'1x' is not a valid integer value"});
  // The switch stays checked, but the text and the label are left in decimal.
  EXPECT_TRUE(ui().HEXKEN.Checked());
  EXPECT_EQ(ui().KENBox.Text(), "1x");
  EXPECT_EQ(ui().KENLabel.Text(), "KEN (DECIMAL)");
}

}  // namespace
}  // namespace ardvane

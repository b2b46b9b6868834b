/*
 * Checks the rule that runs when the focus leaves a settings text field. A valid text is stored in
 * normalised form in the main settings file and in the meter state. A refused text shows exactly
 * one message and leaves the stored value as it was. The fixture starts the meter once, and Enter
 * clears the host messages before each entry, so every comparison sees only the messages of that
 * one entry. Most cases sit in tables that pair a field and a text with the expected message, the
 * INI section and key, and the stored value.
 */
#include "app/settings_field_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/meter_fixture.h"

namespace ardvane {
namespace {

// Each test gets a freshly started meter from the shared meter fixture.
class SettingsFieldRulesTest : public testing::MeterFixture {
 protected:
  // Start must return 0; the start-up messages are dropped so they never count against a case.
  SettingsFieldRulesTest() {
    EXPECT_EQ(meter().Start(), 0);
    host_.messages.clear();
  }

  // The user types text into the field and the focus leaves it.
  void Enter(TextControl& field, const std::string& text) {
    // Only the messages raised by this entry are kept for comparison.
    host_.messages.clear();
    // The text is typed first and the focus leaves after it, because the field's rule runs on
    // leaving and checks whatever text is in the field at that moment.
    field.Type(text);
    field.Leave();
  }

  // Turns a table's message into the expected message list: nullptr gives an empty list, meaning a
  // valid entry, and any other text gives a list holding only that text.
  std::vector<std::string> Messages(const char* message) {
    return message ? std::vector<std::string>{message} : std::vector<std::string>{};
  }
};

// Every case checks the message, the main file value and the field text, so a refused entry is
// shown to store nothing.
TEST_F(SettingsFieldRulesTest, EachFieldStoresAValidValueAndRefusesAnInvalidOne) {
  const struct {
    TextControl* field;
    const char* text;
    const char* message;  // nullptr: valid
    const char* section;
    const char* key;
    const char* stored;  // for a valid text
  } cases[] = {
      {&ui().MeterKeyBox, "0123456789abcdef", nullptr, "ALGOS", "MeterKey", "0123456789ABCDEF"},
      {&ui().MeterKeyBox, "0123456789ABCDE", "Incorrect key length!", "ALGOS", "MeterKey", nullptr},
      {&ui().MeterKeyBox, "0123456789ABCDEG", "Invalid key value - Hex values only please", "ALGOS",
       "MeterKey", nullptr},
      // Each group of eight must be hexadecimal digits only, without a prefix.
      {&ui().MeterKeyBox, "0x23456789ABCDEF", "Invalid key value - Hex values only please", "ALGOS",
       "MeterKey", nullptr},
      {&ui().KENBox, "a5", nullptr, "ALGOS", "KEN", "A5"},
      {&ui().KENBox, "0", "KEN range is 1 to 255 Decimal or 1 - ff Hex!", "ALGOS", "KEN", nullptr},
      {&ui().KENBox, "100", "KEN range is 1 to 255 Decimal or 1 - ff Hex!", "ALGOS", "KEN",
       nullptr},
      {&ui().KENBox, "zz", "Invalid KEN value - 1 to 255 Decimal or FF Hex only please", "ALGOS",
       "KEN", nullptr},
      {&ui().KRNBox, "7", nullptr, "ALGOS", "KRN", "7"},
      {&ui().KRNBox, "0", "KRN range is 1 to 9!", "ALGOS", "KRN", nullptr},
      {&ui().KRNBox, "a", "Invalid KRN value - Integers from 1 to 9 only please", "ALGOS", "KRN",
       nullptr},
      {&ui().TIBox, "42", nullptr, "ALGOS", "TI", "42"},
      {&ui().TIBox, "0", "TI range is 01 to 99!", "ALGOS", "TI", nullptr},
      {&ui().TIBox, "x", "Invalid TI value - Integers from 01 to 99 only please", "ALGOS", "TI",
       nullptr},
      {&ui().LockoutTimeIncrement, "100", nullptr, "ALGOS", "LOCKOUTTIMEINC", "100"},
      {&ui().LockoutTimeIncrement, "101", "time range range is 1 to 100!", "ALGOS",
       "LOCKOUTTIMEINC", nullptr},
      {&ui().LockoutTimeIncrement, "",
       "Invalid LockoutTime Increment value - Integers from 1 to 99 only please", "ALGOS",
       "LOCKOUTTIMEINC", nullptr},
      {&ui().FirmwareVersion, "0203", nullptr, "SUPPORT", "FirmwareVersion", "0203"},
      {&ui().MaxCreditBox, "5000", nullptr, "SUPPORT", "MaxCredit", "5000"},
      {&ui().MaxCreditBox, "5k", "Invalid credit value - Integers only please", "SUPPORT",
       "MaxCredit", nullptr},
      {&ui().MeterCreditBox, "-25", nullptr, "OPERATIONAL", "Credit", "-25"},
      {&ui().MeterCreditBox, "12.5", "Invalid credit value - Integers only please (in 100wH)",
       "OPERATIONAL", "Credit", nullptr},
      {&ui().LockoutTimeBox, "30", nullptr, "OPERATIONAL", "LockoutTime", "30"},
      {&ui().LockoutTimeBox, "x", "Invalid time value - Integers only please", "OPERATIONAL",
       "LockoutTime", nullptr},
      // Register 2005 holds four hexadecimal digits, and a negative count never runs out.
      {&ui().LockoutTimeBox, "-1", "Lockout time range is 0 to 65535!", "OPERATIONAL",
       "LockoutTime", nullptr},
      {&ui().LockoutTimeBox, "65536", "Lockout time range is 0 to 65535!", "OPERATIONAL",
       "LockoutTime", nullptr},
      {&ui().KCTTimeoutBox, "45", nullptr, "OPERATIONAL", "KCTTimeout", "45"},
      {&ui().KCTTimeoutBox, "4s", "Invalid time value - Integers only please", "OPERATIONAL",
       "KCTTimeout", nullptr},
      {&ui().MeterLoadBox1, "1500", nullptr, "OPERATIONAL", "MeterLoad1", "1500"},
      {&ui().MeterLoadBox2, "2W", "Invalid load value - Integers only please (in Watts)",
       "OPERATIONAL", "MeterLoad2", nullptr},
      {&ui().MeterLoadBox3, "900", nullptr, "OPERATIONAL", "MeterLoad3", "900"},
  };
  // The cases share one meter, so each case starts from whatever the previous cases left in the
  // main file.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field->Name() + " '" + c.text + "'");
    // Read before entering, so a refused entry can be compared against the unchanged value.
    const std::string before = MainValue(c.section, c.key);
    Enter(*c.field, c.text);
    EXPECT_EQ(host_.messages, Messages(c.message));
    // A valid entry stores the normalised value, for example key "…abcdef" as upper case "…ABCDEF"
    // or KEN "a5" as "A5"; a refused one must leave the value read before it.
    EXPECT_EQ(MainValue(c.section, c.key), c.message ? before : c.stored);
    // The field keeps what was typed, a one-digit tariff index apart.
    if (c.field != &ui().TIBox) {
      // The field text is compared only for fields other than TIBox, because the TI rule rewrites
      // its field.
      EXPECT_EQ(c.field->Text(), c.text);
    }
  }
}

// Follows valid values past the main file into the meter state, the register file and the register
// table.
TEST_F(SettingsFieldRulesTest, ValidValuesReachTheMeterStateAndRegisters) {
  Enter(ui().MeterKeyBox, "0123456789abcdef");
  // The state gets the upper-case key while the field keeps the lower-case text as typed.
  EXPECT_EQ(state().UUT_Values.MeterKey, "0123456789ABCDEF");
  EXPECT_EQ(ui().MeterKeyBox.Text(), "0123456789abcdef");

  // A one-digit tariff index is padded: "7" shows and is stored in the file as "07", but
  // UUT_Values.TI keeps the "7" as typed.
  Enter(ui().TIBox, "7");
  EXPECT_EQ(ui().TIBox.Text(), "07");
  EXPECT_EQ(MainValue("ALGOS", "TI"), "07");
  EXPECT_EQ(state().UUT_Values.TI, "7");

  Enter(ui().KRNBox, "4");
  EXPECT_EQ(state().UUT_Values.KRN, "4");
  Enter(ui().LockoutTimeIncrement, "12");
  EXPECT_EQ(state().LockoutTimeIncrement, 12);
  Enter(ui().MaxCreditBox, "5000");
  EXPECT_EQ(state().MaxCredit, 5000);
  Enter(ui().MeterCreditBox, "250");
  EXPECT_EQ(state().Credit, 250);
  Enter(ui().MeterLoadBox2, "700");
  EXPECT_EQ(state().ConnectedLoad, 700);

  // Thirty minutes is written to the register as four hexadecimal digits: 30 is 0x1E, which gives
  // "001E" in both the file and the table.
  Enter(ui().LockoutTimeBox, "30");
  EXPECT_EQ(RegisterFileValue(kTokenLockoutTimeRemaining), "001E");
  EXPECT_EQ(state().Register(kTokenLockoutTimeRemaining), "001E");

  Enter(ui().FirmwareVersion, "0203");
  EXPECT_EQ(state().UUT_Values.FirmwareVersion, "0203");
  EXPECT_EQ(RegisterFileValue(kSoftwareVersion), "0203");
  EXPECT_EQ(state().Register(kSoftwareVersion), "0203");
  // None of these valid entries raised a message.
  EXPECT_TRUE(host_.messages.empty());
}

// With the second algorithm selected, a 16-digit key is refused and only a 32-digit key passes;
// the stored key is again upper case.
TEST_F(SettingsFieldRulesTest, TheKeyLengthFollowsTheAlgorithm) {
  ui().EATypeBox.Select(1);
  Enter(ui().MeterKeyBox, "0123456789ABCDEF");
  EXPECT_EQ(host_.messages, std::vector<std::string>{"Incorrect key length!"});
  Enter(ui().MeterKeyBox, "0123456789abcdef0123456789ABCDEF");
  EXPECT_TRUE(host_.messages.empty());
  EXPECT_EQ(state().UUT_Values.MeterKey, "0123456789ABCDEF0123456789ABCDEF");
}

// KEN is always stored as two upper-case hexadecimal digits, whichever way it was typed: hex "1"
// becomes "01", and decimal "16" becomes "10" (0x10).
TEST_F(SettingsFieldRulesTest, TheKenIsTypedAsTheHexSwitchShowsIt) {
  const struct {
    bool hex;
    const char* text;
    const char* message;
    const char* stored;
  } cases[] = {
      {true, "ff", nullptr, "FF"},
      {true, "1", nullptr, "01"},
      {false, "255", nullptr, "FF"},
      {false, "16", nullptr, "10"},
      {false, "ff", "Invalid KEN value - 1 to 255 Decimal or FF Hex only please", nullptr},
      {false, "256", "KEN range is 1 to 255 Decimal or 1 - ff Hex!", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.hex ? "hex " : "decimal ") + c.text);
    // The field, the switch and the state are reset for every case, so a refused entry shows up as
    // KEN still at "5A".
    ui().KENBox.SetText("1");
    // The switch is set before typing, because the rule reads the text as the switch shows it.
    ui().HEXKEN.SetChecked(c.hex);
    state().UUT_Values.KEN = "5A";
    Enter(ui().KENBox, c.text);
    EXPECT_EQ(host_.messages, Messages(c.message));
    EXPECT_EQ(state().UUT_Values.KEN, c.stored ? c.stored : "5A");
    if (c.stored) {
      // The main file is checked only for valid entries; the state check above already covers
      // refused ones.
      EXPECT_EQ(MainValue("ALGOS", "KEN"), c.stored);
    }
    // Even in decimal mode the field keeps the text as typed, and only the stored value is
    // hexadecimal.
    EXPECT_EQ(ui().KENBox.Text(), c.text);
  }
}

// A decoder reference number needs 11 or 13 decimal digits and must pass the Luhn check. An
// 11-digit number goes to register 2006 and empties 2017, while a 13-digit number goes to 2017 and
// empties 2006.
TEST_F(SettingsFieldRulesTest, TheDecoderReferenceNumberIsCheckedAndStoredInItsRegister) {
  const struct {
    const char* drn;
    const char* message;
    const char* register_2006;
    const char* register_2017;
  } cases[] = {
      {"00000000000", nullptr, "00000000000", ""},
      {"79927398713", nullptr, "79927398713", ""},
      {"0123456789015", nullptr, "", "0123456789015"},
      {"00000000001", "Luhn check failed! Please re-enter DRN number.", nullptr, nullptr},
      {"0123456789010", "Luhn check failed! Please re-enter DRN number.", nullptr, nullptr},
      {"000000000000", "DRN Number length incorrect - 11 or 13 digits only allowed.", nullptr,
       nullptr},
      {"", "DRN Number length incorrect - 11 or 13 digits only allowed.", nullptr, nullptr},
      {"0000000000A", "Invalid DRN Number - decimal values only please", nullptr, nullptr},
      {"-0000000000", "Invalid DRN Number - decimal values only please", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.drn);
    // The last number that passed stays stored; a refused one invalidates it.
    Enter(ui().DRNNumberBox, "79927398713");
    // Both registers are marked, so it shows when a refused entry leaves them alone.
    meter().Registers().Store(kDecoderReferenceNumber11, "before");
    meter().Registers().Store(kDecoderReferenceNumber13, "before");
    Enter(ui().DRNNumberBox, c.drn);
    EXPECT_EQ(host_.messages, Messages(c.message));
    const bool valid = c.message == nullptr;
    // DRNValid records the result of the last check only, as 1 or 0.
    EXPECT_EQ(state().DRNValid, valid ? 1 : 0);
    EXPECT_EQ(state().UUT_Values.DRN, valid ? c.drn : "79927398713");
    EXPECT_EQ(MainValue("OPERATIONAL", "MeterNumber"), valid ? c.drn : "79927398713");
    // A valid number writes both registers, one with the number and the other with an empty text;
    // a refused one leaves both marked.
    EXPECT_EQ(RegisterFileValue(kDecoderReferenceNumber11), valid ? c.register_2006 : "before");
    EXPECT_EQ(state().Register(kDecoderReferenceNumber11), valid ? c.register_2006 : "before");
    EXPECT_EQ(RegisterFileValue(kDecoderReferenceNumber13), valid ? c.register_2017 : "before");
    EXPECT_EQ(state().Register(kDecoderReferenceNumber13), valid ? c.register_2017 : "before");
  }
}

}  // namespace
}  // namespace ardvane

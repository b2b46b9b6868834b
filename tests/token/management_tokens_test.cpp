/*
 * Tests management tokens through a table of subclasses: power limit, clear credit, tariff rate,
 * clear tamper, phase unbalance limit, water meter factor, and the controls and flags of subclass
 * 10. Each function runs only when the meter's settings allow it and is otherwise refused with
 * "Func Error" or "Token Error" and status 08. Further tests check that only a successful function
 * uses up its identifier and that a refusal leaves the TID history file byte for byte. They also
 * check that registers survive a refusal, and how test class subclass 2 shows the flags or one
 * control chosen by index.
 */
#include "token/management_tokens.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/text_numbers.h"
#include "support/temp_dir.h"
#include "support/test_tokens.h"
#include "support/token_fixture.h"

namespace ardvane {
namespace {

using testing::MakeToken;

// The credit registers that the clear-credit cases check; GiveCredit fills each with 500
// (000001F4) so a test can see which ones were cleared.
constexpr RegisterId kCreditRegisters[] = {kAvailableKwhCredit,     kAvailableElectricityCurrency,
                                           kAvailableWaterCurrency, kAvailableGasCurrency,
                                           kAvailableTimeCurrency,  kAvailableWaterCredit,
                                           kAvailableGasCredit,     kAvailableTimeCredit};

// Reads a register's file value under key Value by its catalog id, like the fixture's
// RegisterFileValue, but usable from table lambdas that receive only a Meter.
std::string RegisterFile(Meter& meter, RegisterId id) {
  return meter.Settings().ReadSetting(meter.State().RegisterFilePath, RegisterInfoOf(id).id,
                                      "Value");
}

// Credit goes into state and main settings as decimal, and into each credit register as eight hex
// digits.
void GiveCredit(Meter& meter, int credit) {
  meter.State().Credit = credit;
  meter.WriteMain("OPERATIONAL", "Credit", std::to_string(credit));
  for (RegisterId id : kCreditRegisters) meter.Registers().StoreValue(id, "000001F4");
}

// Checks that nothing GiveCredit(meter, 500) set has changed.
void ExpectCreditKept(Meter& meter) {
  EXPECT_EQ(meter.State().Credit, 500);
  EXPECT_EQ(meter.ReadMain("OPERATIONAL", "Credit"), "500");
  for (RegisterId id : kCreditRegisters)
    EXPECT_EQ(RegisterFile(meter, id), "000001F4") << id.Position();
}

// A three-phase position with imbalance checking on is the condition that subclass 6 and control
// 30 need.
void MakeThreePhaseWithImbalance(Meter& meter) {
  meter.Ui().PhasesBox.Select(1);
  meter.Ui().PhaseImbalanceBox.SetChecked(true);
}

// setup prepares the meter, subclass and amount build the token, and check runs after the shared
// display and status checks.
struct Case {
  const char* name;
  std::function<void(Meter&)> setup;
  int subclass;
  std::uint32_t amount;
  TokenResult result;
  std::string display;
  std::string token_status;
  std::function<void(Meter&)> check;
};

std::vector<Case> Cases() {
  // none serves as setup or check for cases that need none.
  const auto none = [](Meter&) {};
  // Returns a setup that selects the given MeterTypeBox position.
  const auto meter_type = [](int position) {
    return [position](Meter& m) { m.Ui().MeterTypeBox.Select(position); };
  };
  // For subclass 10 the amount splits into an index in bits 15-10 and a value in bits 9-0: 0x7805
  // is index 30 with value 5, and (2 << 10) | 1023 is control 2 with value 1023. Index 63
  // addresses flags, with the flag number above the flag bit: 0xFC03 is flag 1 set, 0xFC00 flag 0
  // cleared, and 0xFC18 flag 12, which the meter does not have.
  return {
      {"power limit 1000 W", none, 0, 0x03E8, TokenResult::kAccepted, "1000.0", "01",
       [](Meter& m) {
         // PowerLimit is kept as four hex digits, so 1000 W is 03E8.
         EXPECT_EQ(m.ReadMain("OPERATIONAL", "PowerLimit"), "03E8");
         EXPECT_EQ(RegisterFile(m, kMaximumPowerLimit), "03E8");
         EXPECT_EQ(m.State().Register(kMaximumPowerLimit), "03E8");
         EXPECT_EQ(m.Ui().UnitLabel.Text(), "W");
       }},
      {"power limit of a decoded amount", none, 0, 0x4001, TokenResult::kAccepted, "16394.0", "01",
       [](Meter& m) {
         // 0x4001 decodes to 16394 = 0x400A, so the decoded value is stored, not the raw field.
         EXPECT_EQ(m.ReadMain("OPERATIONAL", "PowerLimit"), "400A");
         // The load simulation keeps its limit until the next start-up.
         EXPECT_EQ(m.State().PowerLimit, 1000);
       }},
      {"clear all credit on a gas meter",
       [](Meter& m) {
         // Amount 0xFFFF clears every credit register, not only the gas meter's own.
         m.Ui().MeterTypeBox.Select(2);
         GiveCredit(m, 500);
       },
       1, 0xFFFF, TokenResult::kAccepted, "Clear All Credit", "01",
       [](Meter& m) {
         EXPECT_EQ(m.State().Credit, 0);
         // Main settings now hold eight hex zeros instead of the decimal that GiveCredit wrote.
         EXPECT_EQ(m.ReadMain("OPERATIONAL", "Credit"), "00000000");
         EXPECT_EQ(m.Ui().MeterCreditBox.Text(), "0");
         for (RegisterId id : kCreditRegisters) {
           EXPECT_EQ(RegisterFile(m, id), "00000000") << id.Position();
           EXPECT_EQ(m.State().Register(id), "00000000") << id.Position();
         }
       }},
      {"clear the credit of the meter's own type", [](Meter& m) { GiveCredit(m, 500); }, 1, 0,
       TokenResult::kAccepted, "Clear Elect Credit", "01",
       [](Meter& m) {
         EXPECT_EQ(m.State().Credit, 0);
         // Amount 0 on the default electricity meter clears its own register and leaves the water
         // one at 000001F4.
         EXPECT_EQ(RegisterFile(m, kAvailableKwhCredit), "00000000");
         EXPECT_EQ(RegisterFile(m, kAvailableWaterCredit), "000001F4");
       }},
      {"clear the credit of a water currency meter",
       [](Meter& m) {
         m.Ui().MeterTypeBox.Select(5);
         GiveCredit(m, 500);
       },
       1, 5, TokenResult::kAccepted, "Clear Water Curr", "01",
       [](Meter& m) { EXPECT_EQ(RegisterFile(m, kAvailableWaterCurrency), "00000000"); }},
      // A refused clear-credit token leaves every credit as it was.
      {"clear credit of another meter type", [](Meter& m) { GiveCredit(m, 500); }, 1, 1,
       TokenResult::kRefused, "Token Error", "08", ExpectCreditKept},
      {"clear credit of a register number without register", [](Meter& m) { GiveCredit(m, 500); },
       1, 8, TokenResult::kRefused, "Token Error", "08", ExpectCreditKept},
      {"tariff rate", none, 2, 100, TokenResult::kRefused, "Func Error", "08", none},
      {"clear tamper without tamper support",
       [](Meter& m) {
         // Tamper is flagged but support is off, so the clear is refused and TamperState stays 01.
         m.Ui().TamperCheckBox.SetChecked(true);
         m.Ui().TamperBox.SetChecked(false);
       },
       5, 0, TokenResult::kRefused, "Func Error", "08",
       [](Meter& m) { EXPECT_EQ(m.ReadMain("OPERATIONAL", "TamperState"), "01"); }},
      {"clear tamper", [](Meter& m) { m.Ui().TamperCheckBox.SetChecked(true); }, 5, 0,
       TokenResult::kAccepted, "Tamper Cleared", "01",
       [](Meter& m) {
         EXPECT_FALSE(m.Ui().TamperCheckBox.Checked());
         EXPECT_FALSE(m.Ui().TamperImage.Visible());
         EXPECT_EQ(m.ReadMain("OPERATIONAL", "TamperState"), "00");
         EXPECT_EQ(m.State().Register(kTamperStatus), "00");
       }},
      {"phase unbalance limit on a single phase meter", none, 6, 500, TokenResult::kRefused,
       "Func Error", "08", none},
      {"phase unbalance limit", MakeThreePhaseWithImbalance, 6, 500, TokenResult::kAccepted,
       "500.0", "01",
       [](Meter& m) {
         // 500 is stored as four hex digits, 01F4.
         EXPECT_EQ(m.ReadMain("OPERATIONAL", "PhaseImbalance"), "01F4");
         EXPECT_EQ(m.State().Register(kMaximumPhasePowerUnbalanceLimit), "01F4");
         EXPECT_EQ(m.Ui().UnitLabel.Text(), "W");
       }},
      {"water meter factor on a water currency meter", meter_type(5), 7, 100, TokenResult::kRefused,
       "Func Error", "08", none},
      {"water meter factor", meter_type(1), 7, 100, TokenResult::kAccepted, "10.0", "01",
       [](Meter& m) {
         // The factor goes into main settings in decimal and into the register file as four hex
         // digits, and 100 is shown as "10.0" with no unit.
         EXPECT_EQ(m.ReadMain("OPERATIONAL", "WaterMeterFactor"), "100");
         EXPECT_EQ(RegisterFile(m, kWaterMeterFactor), "0064");
         EXPECT_EQ(m.Ui().UnitLabel.Text(), "");
       }},
      {"overall power limit on a single phase meter", none, 10, 0x7805, TokenResult::kRefused,
       "Func Error", "08",
       [](Meter& m) { EXPECT_NE(m.ReadMain("CONTROL", "SETOVERALLPOWERLIMIT"), "5"); }},
      {"overall power limit", MakeThreePhaseWithImbalance, 10, 0x7805, TokenResult::kAccepted,
       "IDX: 30 Val: 5", "01",
       [](Meter& m) { EXPECT_EQ(m.ReadMain("CONTROL", "SETOVERALLPOWERLIMIT"), "5"); }},
      {"a control", none, 10, (2 << 10) | 1023, TokenResult::kAccepted, "IDX: 2 Val: 1023", "01",
       [](Meter& m) { EXPECT_EQ(m.ReadMain("CONTROL", "SETUNDERFREQUENCYLIMIT"), "1023"); }},
      {"a control index without control", none, 10, 31 << 10, TokenResult::kRefused, "Func Error",
       "08", none},
      {"a flag", none, 10, 0xFC03, TokenResult::kAccepted, "RES: 63 IDX: 1 FLG: 1", "01",
       [](Meter& m) { EXPECT_EQ(m.ReadMain("FLAGS", "DETECTTAMPER"), "1"); }},
      {"a flag cleared", none, 10, 0xFC00, TokenResult::kAccepted, "RES: 63 IDX: 0 FLG: 0", "01",
       [](Meter& m) { EXPECT_EQ(m.ReadMain("FLAGS", "FLAGCTSTEST"), "0"); }},
      {"a flag number without flag", none, 10, 0xFC18, TokenResult::kRefused, "Func Error", "08",
       none},
      {"a subclass without function", none, 11, 0, TokenResult::kRefused, "Func Error", "08", none},
  };
}
class ManagementFunctionTest : public testing::TokenFixture,
                               public ::testing::WithParamInterface<Case> {};

TEST_P(ManagementFunctionTest, RunsWhenItsConditionHoldsAndIsRefusedOtherwise) {
  const Case& c = GetParam();
  SCOPED_TRACE(c.name);
  c.setup(meter());
  // Identifier 0x600000 is not in the initial history, so each case starts with an unused
  // identifier.
  EXPECT_EQ(Process(MakeToken(crypto::kManagementClass, c.subclass, 0x600000, c.amount)), c.result);
  EXPECT_EQ(Shown(), c.display);
  EXPECT_EQ(TokenStatus(), c.token_status);
  c.check(meter());
  // Refused or accepted, no case may report a host error.
  EXPECT_TRUE(host_.errors.empty());
}

// Each Case becomes its own test with a fresh fixture and directory, so one case's setup never
// reaches another.
INSTANTIATE_TEST_SUITE_P(Functions, ManagementFunctionTest, ::testing::ValuesIn(Cases()));

class ManagementTokensTest : public testing::TokenFixture {};

TEST_F(ManagementTokensTest, OnlyASuccessfulFunctionKeepsItsIdentifier) {
  // Subclass 6 needs a three-phase meter with imbalance checking, which the default meter lacks.
  const std::string phase_limit = MakeToken(crypto::kManagementClass, 6, 0x600100, 500);
  EXPECT_EQ(Process(phase_limit), TokenResult::kRefused);
  // Once the condition holds, the same token is accepted, and then only once.
  MakeThreePhaseWithImbalance(meter());
  EXPECT_EQ(Process(phase_limit), TokenResult::kAccepted);
  // The accepted run stored the identifier, so the third attempt is refused as used.
  EXPECT_EQ(Process(phase_limit), TokenResult::kRefused);
  EXPECT_EQ(Shown(), "Token Used");
}

TEST_F(ManagementTokensTest, RefusedFunctionLeavesTheHistoryAsItWas) {
  // Fifty different identifiers, newest first: the oldest must come back after the refusal.
  std::string history = "[TID]\n";
  for (int k = 0; k < TidHistory::kEntries; ++k) {
    // Entry k holds 0x5A4580 - k, so entry 0 is 5A4580, entry 1 5A457F, and so on.
    history += std::to_string(k) + "=" + ToHex(0x5A4580 - k, 6) + "\n";
  }
  testing::WriteFileText(state().TidFilePath, history);
  EXPECT_EQ(Process(MakeToken(crypto::kManagementClass, 6, 0x600100, 500)), TokenResult::kRefused);
  // The file is compared as raw text, so even the same entries written in another layout would
  // fail.
  EXPECT_EQ(testing::ReadFileText(state().TidFilePath), history);
}

TEST_F(ManagementTokensTest, AnEa07MeterReloadsItsRegistersAfterARefusedToken) {
  meter().Registers().StoreValue(kGpsCoordinates, "00000000000000000001");
  // Subclass 2 is refused on the default meter, which sends this token down the refusal path.
  EXPECT_EQ(Process(MakeToken(crypto::kManagementClass, 2, 0x600000, 0)), TokenResult::kRefused);
  EXPECT_EQ(state().Register(kGpsCoordinates), "00000000000000000001");
}

struct DisplayCase {
  int index;
  std::function<void(Meter&)> setup;
  TokenResult result;
  std::string display;
};

std::vector<DisplayCase> DisplayCases() {
  const auto none = [](Meter&) {};
  // Control 5 is refused once its SUPPORT entry is 0, and index 31 has no control.
  return {
      // Flag 11 first; flags 2, 5, 6, 8 and 9 are not supported, flag 11 has no support key.
      {63, none, TokenResult::kAccepted, "Flags: 00--0--00-01"},
      {63, [](Meter& m) { m.WriteMain("FLAGS", "SETCOMMISSIONINGMODE", "1"); },
       TokenResult::kAccepted, "Flags: 01--0--00-01"},
      {2, none, TokenResult::kAccepted, "Control 2: 0500"},
      {30, [](Meter& m) { m.WriteMain("CONTROL", "SETOVERALLPOWERLIMIT", "7"); },
       TokenResult::kAccepted, "Control 30: 7"},
      {5, [](Meter& m) { m.WriteMain("SUPPORT", "CONTROL05", "0"); }, TokenResult::kRefused,
       "Function Error"},
      {31, none, TokenResult::kRefused, "Function Error"},
  };
}

class FlagsAndControlsDisplayTest : public testing::TokenFixture,
                                    public ::testing::WithParamInterface<DisplayCase> {};

TEST_P(FlagsAndControlsDisplayTest, ShowsTheFlagsOrOneSupportedControl) {
  const DisplayCase& c = GetParam();
  c.setup(meter());
  // Starting from 01 means an accepted display leaves the status at 01, while a refused one must
  // write 08.
  state().Register(kTokenStatus) = "01";
  // The index takes bits 19-14 of the first three bytes: the RND nibble and the top of D1.
  const std::uint32_t tid = static_cast<std::uint32_t>(c.index & 3) << 22;
  const std::uint32_t amount = static_cast<std::uint32_t>(c.index >> 2) << 16;
  // kTestClass subclass 2 shows the flag string for index 63, and the value of one supported
  // control for any other index.
  EXPECT_EQ(Process(MakeToken(crypto::kTestClass, 2, tid, amount)), c.result);
  EXPECT_EQ(Shown(), c.display);
  EXPECT_EQ(TokenStatus(), c.result == TokenResult::kAccepted ? "01" : "08");
}

INSTANTIATE_TEST_SUITE_P(Indexes, FlagsAndControlsDisplayTest, ::testing::ValuesIn(DisplayCases()));

}  // namespace
}  // namespace ardvane

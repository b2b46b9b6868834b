/*
 * Tests ScriptRunner on scripts of an action word, a control name and arguments. The print and
 * shown actions write name=value lines to the runner's stream. The fixture gives the runner fresh
 * controls, collects its output in a string stream and records each wait in milliseconds instead
 * of sleeping. Most tests use controls with no meter behind them and cover actions, printed
 * formats, handlers, refusals with their reasons, checking without effect and stopping at the
 * first bad line. The last two tests drive a started meter, where each wait advances the fixture
 * host's simulated clock.
 */
#include "app/script_runner.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "core/controls.h"
#include "store/register_catalog.h"
#include "support/meter_fixture.h"

namespace ardvane {
namespace {

class ScriptRunnerTest : public ::testing::Test {
 protected:
  // The wait callback only records the milliseconds, so scripts with long waits run at once.
  ScriptRunnerTest() : runner_(controls_, out_, [this](int ms) { waits_.push_back(ms); }) {}

  // Runs a whole script; returns the error text ("" when every line ran).
  std::string Run(const std::string& script) {
    std::istringstream in(script);
    // Run returns false at the first failing line, and Error then gives its reason prefixed with
    // the line number.
    return runner_.Run(in) ? "" : runner_.Error();
  }

  Controls controls_{RegisterListTexts()};
  std::ostringstream out_;
  std::vector<int> waits_;
  ScriptRunner runner_;
};

TEST_F(ScriptRunnerTest, EveryControlOfTheWindowPrints) {
  // Every control of the window is named once here.
  const std::string names =
      "MeterLabel TCTLabel Panel1 CreditDisplay UnitLabel LatchOffImage LatchOnImage TamperImage "
      "ElectricityImage WaterImage GasImage TimeImage CurrencyImage OverLoadLabel PhaseImbLabel "
      "LockoutLabel Panel2 OneKey TwoKey ThreeKey FourKey FiveKey SixKey SevenKey EightKey "
      "NineKey ZeroKey BackKey HashKey GroupBox1 ComPortBox BaudBox CommPortEnabled TX RX "
      "CommsBox ClearComms ConnectLoad LoadLight LoadLabel ReadRegistersButton TokenEntryBox "
      "SendToken TamperCheckBox TIDTestButton LockoutTime TokenEntryTickBox DisplayTIDStack "
      "MeterTypeBox PhasesBox MeterFeaturesBox TamperBox PhaseImbalanceBox NoOfKCTBox "
      "TokenCarrierBox LockoutEnabledBox KENSupportedBox MaxCreditBox LockoutTimeBox "
      "KCTTimeoutBox MeterCreditBox MeterLoadBox1 MeterLoadBox2 MeterLoadBox3 TIDBox Button1 "
      "KRNBox TIBox DRNNumberBox LockoutTimeIncrement FirmwareVersion DisconnectInTamper AlgosBox "
      "KeyTypeBox EATypeBox MeterKeyBox KENBox KENLabel HEXKEN CTSDefaultsBox "
      "SupportedRegistersBox EnabledRegistersBox TestDisplayBox RegisterReadControl StatusBar1 "
      "StartupTab MeterSettingsTab HomeTab";
  std::istringstream list(names);
  std::string script;
  // Each name gets one print line, so the run fails on the first name the runner does not know.
  for (std::string name; list >> name;) script += "print " + name + "\n";
  EXPECT_EQ(Run(script), "");
  // Only the start-up tab's value is checked; every other name need only print without an error.
  EXPECT_NE(out_.str().find("StartupTab=1\n"), std::string::npos);
}

TEST_F(ScriptRunnerTest, ActionsChangeTheControlsAndPrintShowsThem) {
  struct Case {
    std::string script;
    std::string printed;
  };
  // Notable cases follow. A field keeps the spaces of its text, and an empty set clears it. TIDBox
  // keeps six of the eight characters set, and -1 is a valid selector index. Ticking item 2 of
  // TestDisplayBox prints six 0/1 digits with the third set, and the status bar prints five empty
  // panels joined by "|".
  const std::vector<Case> cases = {
      {"set TokenEntryBox 1234 5678\nprint TokenEntryBox", "TokenEntryBox=1234 5678\n"},
      {"set KRNBox\nprint KRNBox", "KRNBox=\n"},
      {"set TIDBox 5A45A1FF\nprint TIDBox", "TIDBox=5A45A1\n"},
      {"check ConnectLoad 1\nprint ConnectLoad", "ConnectLoad=1\n"},
      {"click TokenEntryTickBox\nprint TokenEntryTickBox", "TokenEntryTickBox=0\n"},
      {"select MeterTypeBox 3\nprint MeterTypeBox", "MeterTypeBox=3\n"},
      {"select KeyTypeBox -1\nprint KeyTypeBox", "KeyTypeBox=-1\n"},
      {"tick TestDisplayBox 2 1\nprint TestDisplayBox", "TestDisplayBox=001000\n"},
      {"page MeterSettingsTab\nprint PageControl1", "PageControl1=MeterSettingsTab\n"},
      {"print LatchOnImage", "LatchOnImage=0\n"},
      {"shown LatchOnImage\nshown OverLoadLabel\nshown CreditDisplay",
       "LatchOnImage=0\nOverLoadLabel=0\nCreditDisplay=1\n"},
      // A lamp shows whether it is lit or not; the buttons and lists are never hidden.
      {"shown LoadLight\nshown SendToken\nshown TestDisplayBox",
       "LoadLight=1\nSendToken=1\nTestDisplayBox=1\n"},
      {"print StatusBar1", "StatusBar1=||||\n"},
      {"  # a comment\n\n\tprint CreditDisplay\r\n", "CreditDisplay=0\n"},
  };
  for (const Case& c : cases) {
    // Each case builds its own controls and runner, so a change made by one case cannot reach the
    // next.
    Controls controls(RegisterListTexts());
    std::ostringstream out;
    ScriptRunner runner(controls, out, [](int) {});
    std::istringstream in(c.script);
    // On failure, the script and the runner's error are printed to name the case.
    EXPECT_TRUE(runner.Run(in)) << c.script << ": " << runner.Error();
    EXPECT_EQ(out.str(), c.printed) << c.script;
  }
}

TEST_F(ScriptRunnerTest, PrintShowsPanelsJoinedAndOneLinePerLogLine) {
  // Panels 1, 3 and 4 stay empty, and the spaces around the set texts are printed as they are.
  controls_.StatusBar1.SetPanel(0, " ComPort: 1");
  controls_.StatusBar1.SetPanel(2, " Not Connected ");
  // Each memo line prints as its own CommsBox= line.
  controls_.CommsBox.AddLine("2000 = 01");
  controls_.CommsBox.AddLine("2001 = 02");
  EXPECT_EQ(Run("print StatusBar1\nprint CommsBox"), "");
  EXPECT_EQ(out_.str(),
            "StatusBar1= ComPort: 1|| Not Connected ||\n"
            "CommsBox=2000 = 01\nCommsBox=2001 = 02\n");
}

TEST_F(ScriptRunnerTest, HandlersRunAsTheUserWouldRunThem) {
  std::vector<std::string> calls;
  // Each handler records its name, so the order of the calls can be compared.
  controls_.SendToken.SetClickHandler([&] { calls.push_back("click"); });
  controls_.KRNBox.SetExitHandler([&] { calls.push_back("leave"); });
  controls_.KRNBox.SetReturnHandler([&] { calls.push_back("return"); });
  controls_.SupportedRegistersBox.SetClickCheckHandler(
      [&](int index) { calls.push_back("tick " + std::to_string(index)); });

  // set only changes KRNBox's text and runs neither its leave nor its return handler, as the
  // recorded calls show. tick passes the item index, 7, to the click-check handler. Both waits
  // reach the callback, the zero one included.
  EXPECT_EQ(Run("set KRNBox 4\nclick SendToken\nreturn KRNBox\nleave KRNBox\n"
                "tick SupportedRegistersBox 7 1\nwait 3000\nwait 0"),
            "");
  EXPECT_EQ(calls, (std::vector<std::string>{"click", "return", "leave", "tick 7"}));
  EXPECT_EQ(waits_, (std::vector<int>{3000, 0}));
}

TEST_F(ScriptRunnerTest, InvalidLinesAreRefusedWithAReason) {
  // Item 0 is locked so that the locked-item refusal can be tested; the end checks that no refused
  // line unlocked it.
  controls_.SupportedRegistersBox.SetLocked(0, true);
  struct Case {
    std::string line;
    std::string reason;
  };
  // A misspelt name gets one suggestion, or two joined by "or". select states the valid range, -1
  // to 1 for PhasesBox, and a page name not found lists every page.
  const std::vector<Case> cases = {
      {"jump CreditDisplay", "unknown action 'jump'"},
      {"print", "'print' wants a control name"},
      {"print NoSuchBox", "no control named 'NoSuchBox'"},
      {"print CreditDisplay now", "'print' wants only a control name"},
      {"shown", "'shown' wants a control name"},
      {"shown NoSuchBox", "no control named 'NoSuchBox'"},
      {"click CreditDisplay", "'CreditDisplay' is not a button or a switch"},
      {"check ConnectLoad 2", "'check' wants 0 or 1"},
      {"check SendToken 1", "'SendToken' is not a switch"},
      {"select PhasesBox 2", "'select' wants an index from -1 to 1 for 'PhasesBox'"},
      {"select PhasesBox one", "'select' wants an index from -1 to 1 for 'PhasesBox'"},
      {"tick TestDisplayBox 6 1", "'TestDisplayBox' has no item 6"},
      {"tick TestDisplayBox 1", "'tick' wants an item index and 0 or 1"},
      {"tick SupportedRegistersBox 0 0", "item 0 of 'SupportedRegistersBox' is locked"},
      {"set ConnectLoad 1", "'ConnectLoad' is not a field"},
      {"set TokenEntryBx 1", "no control named 'TokenEntryBx' (did you mean TokenEntryBox?)"},
      {"click SendTokn", "no control named 'SendTokn' (did you mean SendToken?)"},
      {"print KRNbox", "no control named 'KRNbox' (did you mean KRNBox or KENBox?)"},
      {"check TX 1", "'TX' is not a switch"},
      {"leave PhasesBox", "'PhasesBox' is not a field"},
      {"shown X", "no control named 'X' (did you mean RX or TX?)"},
      {"page SettingsTab",
       "no page named 'SettingsTab' (StartupTab, MeterSettingsTab, HomeTab or TrafficTab)"},
      {"wait -5", "'wait' wants a number of milliseconds"},
      {"wait 5 ms", "'wait' wants only a number of milliseconds"},
  };
  // CheckLine and RunLine must give the same reason for each line.
  for (const Case& c : cases) {
    EXPECT_EQ(runner_.CheckLine(c.line), c.reason) << c.line;
    EXPECT_EQ(runner_.RunLine(c.line), c.reason) << c.line;
  }
  EXPECT_TRUE(controls_.SupportedRegistersBox.Locked(0));
  // The refused wait lines never reach the wait callback.
  EXPECT_TRUE(waits_.empty());
}

TEST_F(ScriptRunnerTest, CheckedLinesChangeNothingPrintNothingAndWaitForNothing) {
  // The lines cover every action plus a comment, and each would change, print or wait if it ran.
  const std::vector<std::string> lines = {
      "set TokenEntryBox 1234", "click ConnectLoad",       "check TamperBox 1",
      "select PhasesBox 1",     "tick TestDisplayBox 0 1", "leave MaxCreditBox",
      "return TokenEntryBox",   "page MeterSettingsTab",   "wait 3000",
      "print CreditDisplay",    "shown LoadLabel",         "# a comment",
  };
  // PhasesBox's starting index is read first, because this test does not fix it.
  const int phases = controls_.PhasesBox.Index();
  for (const std::string& line : lines) EXPECT_EQ(runner_.CheckLine(line), "") << line;
  EXPECT_EQ(controls_.TokenEntryBox.Text(), "");
  EXPECT_FALSE(controls_.ConnectLoad.Checked());
  EXPECT_FALSE(controls_.TamperBox.Checked());
  EXPECT_EQ(controls_.PhasesBox.Index(), phases);
  EXPECT_FALSE(controls_.TestDisplayBox.Ticked(0));
  // The pages stay on the meter panel, the page the controls start on.
  EXPECT_EQ(controls_.Pages.Current(), Page::kMeterPanel);
  EXPECT_EQ(out_.str(), "");
  EXPECT_TRUE(waits_.empty());
}

TEST_F(ScriptRunnerTest, RunStopsAtTheFirstInvalidLineAndNamesIt) {
  // The third line of the script fails. The second line has already run, and the fourth never
  // does, so the field holds 1.
  EXPECT_EQ(Run("# set up\nset TokenEntryBox 1\nclick Nothing\nset TokenEntryBox 2"),
            "line 3: no control named 'Nothing'");
  EXPECT_EQ(controls_.TokenEntryBox.Text(), "1");
}

class ScriptOnMeterTest : public testing::MeterFixture {};

TEST_F(ScriptOnMeterTest, DrivesAStartedMeterThroughItsRules) {
  // The meter must be started so that its rules answer the script's changes.
  ASSERT_EQ(meter().Start(), 0);
  std::ostringstream out;
  // Here each wait advances the host's simulated clock.
  ScriptRunner runner(ui(), out, [this](int ms) { host_.Advance(ms); });
  std::istringstream script(
      "page StartupTab\n"
      "print PageControl1\n"
      "select MeterTypeBox 1\n"
      "print MeterLabel\n"
      "print UnitLabel\n"
      "select TokenCarrierBox 2\n"
      "print TokenCarrierBox\n"
      "wait 9000\n");
  ASSERT_TRUE(runner.Run(script)) << runner.Error();
  // Meter type 1 turns the label and unit to water in kL. The started meter leaves TokenCarrierBox
  // at 1 although 2 was selected.
  EXPECT_EQ(out.str(),
            "PageControl1=StartupTab\n"
            "MeterLabel=Water Meter (kL)\n"
            "UnitLabel=kL\n"
            "TokenCarrierBox=1\n");
  // The meter type choice is also stored under METERTYPE as Water.
  EXPECT_EQ(MainValue("METERTYPE", "MeterType"), "Water");
  // The one host message checked here is raised during this script.
  EXPECT_EQ(host_.messages, (std::vector<std::string>{"VTC=08 not yet implemented"}));
  // The clock has advanced by the script's only wait, 9000 ms.
  EXPECT_EQ(host_.clock.Now(), 9000);
}

TEST_F(ScriptOnMeterTest, ShownTellsWhetherTheMeterShowsACaption) {
  ASSERT_EQ(meter().Start(), 0);
  // A power limit of 1000 lets the load of 1001 set below exceed it, and the credit lets the load
  // connect.
  state().Credit = 1000;
  state().PowerLimit = 1000;
  std::ostringstream out;
  ScriptRunner runner(ui(), out, [this](int ms) { host_.Advance(ms); });
  // The overload caption is hidden at first and is checked again after the connect and a 5000 ms
  // wait of simulated time. HomeTab prints 0 for shown, and LoadLabel is hidden at the end.
  std::istringstream script(
      "shown HomeTab\n"
      "shown OverLoadLabel\n"
      "set MeterLoadBox1 1001\n"
      "check ConnectLoad 1\n"
      "wait 5000\n"
      "shown OverLoadLabel\n"
      "print OverLoadLabel\n"
      "shown LoadLabel\n");
  ASSERT_TRUE(runner.Run(script)) << runner.Error();
  EXPECT_EQ(out.str(),
            "HomeTab=0\n"
            "OverLoadLabel=0\n"
            "OverLoadLabel=1\n"
            "OverLoadLabel=O/Load\n"
            "LoadLabel=0\n");
}

}  // namespace
}  // namespace ardvane

/*
 * Tests meter start-up against the files in dir_. Each test calls meter().Start(), which returns 0
 * when start-up goes on and 1 when the program ends. It then checks the controls of ui(), the
 * fields of state(), the settings, register and TID files, and the messages and errors that host_
 * recorded. Most tests first call StoreAndRestart, which writes the wanted values into a set made
 * by an earlier run and restarts, so their own Start sees only that stored set. The cases cover a
 * fresh directory, a different layout version, damaged or half-created sets, values that fail to
 * convert, files that cannot be created, and the serial port.
 */
#include "app/startup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "store/main_settings_defaults.h"
#include "support/meter_fixture.h"

namespace ardvane {
namespace {

using testing::ReadFileText;
using testing::WriteFileText;

// Adds two things to the meter fixture: a helper that leaves a stored-then-restarted meter, and a
// check for a file's presence in the working directory.
class StartupTest : public testing::MeterFixture {
 protected:
  // A meter that ran before with the main file's defaults, then the given values stored
  // over them: the restarted meter has not started yet.
  void StoreAndRestart(const std::vector<SettingEntry>& values) {
    // The first Start creates the set of files, so the writes below have a main file to land in.
    ASSERT_EQ(meter().Start(), 0);
    ASSERT_TRUE(meter().Settings().WriteMainDefaults(state().MainSettingsPath));
    // WriteAll replaces only the listed keys, so every other key keeps its default; with an empty
    // list, as in the test of repeated damage, the file holds just the defaults.
    ASSERT_TRUE(meter().Settings().WriteAll(state().MainSettingsPath, values));
    Restart();
    // Cleared after the restart so that a test's checks on messages and errors see only what its
    // own Start produces.
    host_.messages.clear();
    host_.errors.clear();
  }
  bool FileExists(const char* name) { return std::filesystem::exists(dir_.File(name)); }
};

TEST_F(StartupTest, EmptyDirectoryStartsAFreshMeter) {
  ASSERT_EQ(meter().Start(), 0);
  EXPECT_TRUE(FileExists(kMainSettingsFileName));
  EXPECT_TRUE(FileExists(kRegisterFileName));
  // Read with "49" as the fallback, so a missing key would show "49" rather than the first TID
  // that Start writes.
  EXPECT_EQ(meter().Settings().ReadSetting(state().TidFilePath, "TID", "49"), "5A45A1");
  EXPECT_EQ(MainValue("VERSION", "INIVersion"), "1.1.2");

  EXPECT_EQ(ui().MeterTypeBox.Index(), 0);
  EXPECT_EQ(state().UUT_Values.MeterType, "Electricity");
  EXPECT_EQ(ui().UnitLabel.Text(), "kWh");
  EXPECT_EQ(ui().PhasesBox.Index(), 0);
  EXPECT_EQ(state().UUT_Values.EA, "07");
  EXPECT_EQ(ui().KeyTypeBox.Selected(), "DITK");
  EXPECT_EQ(ui().NoOfKCTBox.Selected(), "2");
  EXPECT_EQ(ui().TokenCarrierBox.Selected(), "TCT=02");
  EXPECT_EQ(ui().RegisterReadControl.Selected(), "All");
  // Credit is held in tenths (the trace shows 1234 as 123.4), so zero is displayed as "0.0".
  EXPECT_EQ(state().Credit, 0);
  EXPECT_EQ(ui().CreditDisplay.Text(), "0.0");
  EXPECT_TRUE(ui().LatchOffImage.Visible());
  EXPECT_EQ(state().MaxCredit, 1000000);
  EXPECT_EQ(state().PowerLimit, 1000);
  EXPECT_EQ(state().LockoutTimeIncrement, 5);
  EXPECT_EQ(state().TamperSupported, 1);
  EXPECT_EQ(state().PhaseImbalanceSupported, 0);
  EXPECT_EQ(state().UUT_Values.MeterKey, "3C5A96E1F0B4D287");
  EXPECT_EQ(state().UUT_Values.FirmwareVersion, "NULL");
  EXPECT_EQ(state().Register(kKeyRevisionKeyType), "10");  // KRN 1, key type DITK
  EXPECT_EQ(state().Register(kSoftwareVersion), "0102");

  EXPECT_FALSE(ui().CommPortEnabled.Checked());
  // The status bar text joins its panels with '|'; with the port disabled only the first panel has
  // text.
  EXPECT_EQ(ui().StatusBar1.ScriptValue(), " ComPort disabled||||");
  // KCTTimeout is stored in seconds and the interval is in milliseconds: 300 s gives 300000, as a
  // stored 45 gives 45000 in a later test.
  EXPECT_EQ(meter().KeychangeTimer.Interval(), 300000);
  EXPECT_TRUE(meter().CreditUpdateTimer.Enabled());
  EXPECT_TRUE(host_.clock.Running(TimerId::kCreditUpdate));
  // The keychange timer gets its interval but is not started, while the credit update timer runs
  // from start-up.
  EXPECT_FALSE(host_.clock.Running(TimerId::kKeychange));
  EXPECT_EQ(ui().Pages.Current(), Page::kHome);
  EXPECT_FALSE(ui().Pages.HomeTabVisible());
  EXPECT_TRUE(host_.messages.empty());
  EXPECT_TRUE(host_.errors.empty());
}

TEST_F(StartupTest, OtherLayoutVersionRewritesTheDefaultsAndKeepsUnknownKeys) {
  // A stored INIVersion of 1.0.9 differs from 1.1.2, so Start writes the defaults again: Credit
  // returns to 0, but the [MINE] section, which the defaults do not name, stays.
  StoreAndRestart({{"VERSION", "INIVersion", "1.0.9"},
                   {"OPERATIONAL", "Credit", "777"},
                   {"MINE", "Note", "kept"}});
  // The register and TID files are overwritten here so the test can see whether the rewrite resets
  // them. The register value goes back to "0000", yet the Extra key, which no default names,
  // survives.
  WriteFileText(state().RegisterFilePath, "[2005]\nValue=0033\nExtra=1\n");
  WriteFileText(state().TidFilePath, "[TID]\n0=000001\n");
  ASSERT_EQ(meter().Start(), 0);
  EXPECT_EQ(MainValue("VERSION", "INIVersion"), "1.1.2");
  EXPECT_EQ(state().Credit, 0);
  EXPECT_EQ(MainValue("MINE", "Note"), "kept");
  EXPECT_EQ(RegisterFileValue(kTokenLockoutTimeRemaining), "0000");
  EXPECT_EQ(RegisterFileValue(kTokenLockoutTimeRemaining, "Extra"), "1");
  // After the reset the first default TID is judged used again, which shows the TID file was
  // rewritten and not left holding only 000001.
  EXPECT_EQ(meter().Tids().CheckTokenId(0x5A45A1, false), TidJudgement::kUsed);
}

// Damage is one of three kinds. A dangling link leaves no content to copy, so only the register
// and TID files get copies (two rather than three); the other two kinds also copy the main file.
TEST_F(StartupTest, DamagedMainFileIsKeptAsACopyBeforeTheDefaultsReplaceIt) {
  const struct {
    const char* name;
    void (*damage)(const std::string& path);
    bool main_copied;
  } cases[] = {
      {"emptied", [](const std::string& path) { WriteFileText(path, ""); }, true},
      {"junk", [](const std::string& path) { WriteFileText(path, std::string("\0\xff\x01[", 4)); },
       true},
      {"dangling link",
       [](const std::string& path) {
         std::filesystem::remove(path);
         std::filesystem::create_symlink("gone.INI", path);
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The directory is emptied each round so copies left by the previous case are not counted.
    for (const auto& entry : std::filesystem::directory_iterator(dir_.Path())) {
      std::filesystem::remove(entry.path());
    }
    StoreAndRestart({{"OPERATIONAL", "Credit", "777"}});
    // Adds 5A45B7 to the TID history; after the defaults replace the TID file it must be judged
    // new again.
    ASSERT_TRUE(meter().Tids().FillTidHistory(state().TidFilePath, "5A45B7"));
    const std::string registers_before = ReadFileText(state().RegisterFilePath);
    const std::string tids_before = ReadFileText(state().TidFilePath);
    c.damage(state().MainSettingsPath);
    // Read after the damage, because the copy must hold the damaged bytes and not the good ones.
    const std::string main_before =
        c.main_copied ? ReadFileText(state().MainSettingsPath) : std::string();
    ASSERT_EQ(meter().Start(), 0);

    // Each file that held data is kept under its own name with the date and time.
    std::map<std::string, std::string> copies;
    // Keys each copy by the part of its name before ".damaged-", that is, by the name of the file
    // it was copied from.
    for (const auto& entry : std::filesystem::directory_iterator(dir_.Path())) {
      const std::string name = entry.path().filename().string();
      const std::size_t mark = name.find(".damaged-");
      if (mark != std::string::npos) copies[name.substr(0, mark)] = name;
    }
    ASSERT_EQ(copies.size(), c.main_copied ? 3u : 2u);
    ASSERT_EQ(host_.messages.size(), 1u);
    const std::string& message = host_.messages[0];
    // rfind with position 0 matches only at the start, so this checks that the message begins with
    // the path followed by " is damaged".
    EXPECT_EQ(message.rfind(state().MainSettingsPath + " is damaged", 0), 0u) << message;
    // Every copy's name must appear in the one message, so the user can find each saved file.
    for (const auto& [file, copy] : copies) EXPECT_NE(message.find(copy), std::string::npos);
    EXPECT_EQ(ReadFileText(dir_.File(copies[kRegisterFileName])), registers_before);
    EXPECT_EQ(ReadFileText(dir_.File(copies[kTidFileName])), tids_before);
    if (c.main_copied) {
      EXPECT_EQ(ReadFileText(dir_.File(copies[kMainSettingsFileName])), main_before);
    }
    // The defaults stand in the set now.
    EXPECT_EQ(MainValue("VERSION", "INIVersion"), "1.1.2");
    EXPECT_EQ(state().Credit, 0);
    EXPECT_EQ(meter().Tids().CheckTokenId(0x5A45B7, false), TidJudgement::kNew);
  }
}

// A second damage must not overwrite the copy of the first. Both copies must survive, so the
// sorted contents are exactly the two damaged texts.
TEST_F(StartupTest, CopiesOfAnEarlierDamageAreNotOverwritten) {
  StoreAndRestart({});
  WriteFileText(state().MainSettingsPath, "first");
  ASSERT_EQ(meter().Start(), 0);
  Restart();
  WriteFileText(state().MainSettingsPath, "second");
  ASSERT_EQ(meter().Start(), 0);
  std::vector<std::string> kept;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.Path())) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("ardv2.INI.damaged-", 0) == 0) kept.push_back(ReadFileText(entry.path()));
  }
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"first", "second"}));
}

TEST_F(StartupTest, CreditRegisterIsBroughtInLineWithTheCredit) {
  // A run killed between the save of the credit and that of its register.
  StoreAndRestart({{"OPERATIONAL", "Credit", " 300 "}});
  ASSERT_EQ(RegisterFileValue(kAvailableKwhCredit), "00000000");
  ASSERT_EQ(meter().Start(), 0);
  EXPECT_EQ(state().Credit, 300);
  // Start rewrites the register from the credit as 8 hex digits, and 300 is 0x12C, so the value is
  // "0000012C", both in the file and in memory.
  EXPECT_EQ(RegisterFileValue(kAvailableKwhCredit), "0000012C");
  EXPECT_EQ(state().Register(kAvailableKwhCredit), "0000012C");
  EXPECT_TRUE(host_.errors.empty());
}

// Here the main file is kept while other files of the set are missing. Only the missing files are
// created, and the message names them, with singular or plural wording by count. The stored credit
// of 250 survives because the main file is not rewritten.
TEST_F(StartupTest, SetLeftHalfCreatedIsCompletedAndKeepsItsMainFile) {
  const struct {
    bool keep_registers;
    const char* message;
  } cases[] = {
      {false,
       "ardv2_cts_defaults.INI and ardv2_TID_file.INI were missing and have been created with "
       "their defaults."},
      {true, "ardv2_TID_file.INI was missing and has been created with its defaults."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keep_registers);
    StoreAndRestart({{"OPERATIONAL", "Credit", "250"}});
    // In the first case both the register file and the TID file go; in the second only the TID
    // file does.
    if (!c.keep_registers) std::filesystem::remove(state().RegisterFilePath);
    std::filesystem::remove(state().TidFilePath);
    ASSERT_EQ(meter().Start(), 0);
    EXPECT_EQ(host_.messages, std::vector<std::string>{c.message});
    EXPECT_EQ(state().Credit, 250);
    EXPECT_EQ(state().Register(kProtocolVersion), "02");
    // The recreated register file holds the default entries, including each register's TYPE key.
    EXPECT_EQ(RegisterFileValue(kProtocolVersion, "TYPE"), "R");
    // The recreated TID file holds the default first TID under key "0".
    EXPECT_EQ(meter().Settings().ReadSetting(state().TidFilePath, "TID", "0"), "5A45A1");
    EXPECT_TRUE(host_.errors.empty());
  }
}

// A stored NTOK of 3 is overridden by the algorithm: EA 07 gives 2 and EA 11 gives 4. The result
// is written back to the main file and into register memory, padded to two digits with a leading
// "0".
TEST_F(StartupTest, AlgorithmDecidesTheNumberOfKeyChangeTokens) {
  const struct {
    const char* ea;
    const char* stored_ntok;
    const char* ntok;
  } cases[] = {{"07", "3", "2"}, {"11", "3", "4"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ea);
    StoreAndRestart({{"ALGOS", "EA", c.ea}, {"SUPPORT", "NTOK", c.stored_ntok}});
    ASSERT_EQ(meter().Start(), 0);
    EXPECT_EQ(ui().NoOfKCTBox.Selected(), c.ntok);
    EXPECT_EQ(MainValue("SUPPORT", "NTOK"), c.ntok);
    EXPECT_EQ(state().Register(kNumberOfKctSupported), std::string("0") + c.ntok);
  }
}

TEST_F(StartupTest, StoredSettingsTakeTheirControls) {
  StoreAndRestart({{"METERTYPE", "MeterType", "WaterCurrency"},
                   {"METERTYPE", "Phases", "3"},
                   {"SUPPORT", "PhaseImbalance", "1"},
                   {"SUPPORT", "LockoutEnabled", "1"},
                   {"SUPPORT", "KENSupported", "1"},
                   {"SUPPORT", "DisconnectInTamper", "1"},
                   {"SUPPORT", "TCT", "01"},
                   {"SUPPORT", "Test9Supported", "1"},
                   {"SUPPORT", "RegisterRead", "0"},
                   {"ALGOS", "KeyType", "02"},
                   {"ALGOS", "KRN", "7"},
                   {"OPERATIONAL", "Credit", "5"},
                   {"OPERATIONAL", "KCTTimeout", "45"}});
  ASSERT_EQ(meter().Start(), 0);
  EXPECT_EQ(state().UUT_Values.MeterType, "WaterCurrency");
  // The WaterCurrency meter type also sets CurrencyMeter, which changes how the credit of 5 is
  // displayed.
  EXPECT_EQ(state().CurrencyMeter, 1);
  EXPECT_EQ(ui().CreditDisplay.Text(), ".5");
  EXPECT_EQ(state().UUT_Values.Phases, "3");
  EXPECT_TRUE(ui().PhaseImbalanceBox.Checked());
  EXPECT_EQ(state().PhaseImbalanceSupported, 1);
  EXPECT_EQ(state().LockoutEnabled, 1);
  EXPECT_EQ(state().KENSupported, 1);
  EXPECT_TRUE(ui().DisconnectInTamper.Checked());
  EXPECT_EQ(ui().TCTLabel.Text(), "TCT=01");
  EXPECT_EQ(ui().TestDisplayBox.ScriptValue(), "000100");
  EXPECT_EQ(ui().RegisterReadControl.Index(), 0);
  // DUTK is the fresh selection: its rule does not run, so register 200A keeps the value the
  // previous run stored rather than taking KRN 7; the stored key type text stands.
  EXPECT_EQ(ui().KeyTypeBox.Selected(), "DUTK");
  EXPECT_EQ(state().UUT_Values.KeyType, "02");
  EXPECT_EQ(state().Register(kKeyRevisionKeyType), "10");
  // A stored KCTTimeout of 45 seconds gives an interval of 45000 ms; the timer is still not
  // enabled at start.
  EXPECT_EQ(meter().KeychangeTimer.Interval(), 45000);
  EXPECT_FALSE(meter().KeychangeTimer.Enabled());
}

TEST_F(StartupTest, StoredTamperStartsTampered) {
  // A stored tamper state of "01" sets the check box, shows the tamper image and fills the tamper
  // status register.
  StoreAndRestart({{"OPERATIONAL", "TamperState", "01"}});
  ASSERT_EQ(meter().Start(), 0);
  EXPECT_TRUE(ui().TamperCheckBox.Checked());
  EXPECT_TRUE(ui().TamperImage.Visible());
  EXPECT_EQ(state().Register(kTamperStatus), "01");
}

// Start still returns 0, and exactly one error names the value, the key, its section and the file.
// The load stops at the bad value: MaxCredit comes before every key tried here, while PowerLimit,
// the meter type and the credit display come after it, so they keep their unloaded values.
TEST_F(StartupTest, ValueThatDoesNotConvertStopsTheLoadThere) {
  const struct {
    const char* section;
    const char* key;
    const char* value;
  } cases[] = {{"ALGOS", "LOCKOUTTIMEINC", "abc"},
               {"OPERATIONAL", "KCTTimeout", "4x"},
               // Longer than the field accepts from the keyboard: shown whole all the same.
               {"OPERATIONAL", "KCTTimeout", "NULL"},
               {"OPERATIONAL", "PowerLimit", "NULL"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    StoreAndRestart({{c.section, c.key, c.value}, {"SUPPORT", "DisconnectInTamper", "1"}});
    ASSERT_EQ(meter().Start(), 0);
    EXPECT_EQ(host_.errors,
              std::vector<std::string>{"'" + std::string(c.value) +
                                       "' is not a valid integer value\nIt is the value of " +
                                       c.key + " in section [" + c.section + "] of " +
                                       state().MainSettingsPath + "."});
    // The fields were filled before the failure; nothing after it was loaded.
    EXPECT_EQ(ui().MaxCreditBox.Text(), "1000000");
    EXPECT_EQ(state().PowerLimit, 0);
    EXPECT_EQ(ui().MeterTypeBox.Index(), -1);
    EXPECT_EQ(ui().CreditDisplay.Text(), "0");
    // The credit timer and the home page are still set up, so start-up goes on past the failed
    // load.
    EXPECT_TRUE(host_.clock.Running(TimerId::kCreditUpdate));
    EXPECT_EQ(ui().Pages.Current(), Page::kHome);
  }
}

// A directory at a file's path stops that file from being created; Start returns 1 with that
// file's message, and the credit timer is never started.
TEST_F(StartupTest, SettingsFileThatCannotBeCreatedEndsTheProgram) {
  const struct {
    const char* blocked;
    const char* message;
  } cases[] = {{kMainSettingsFileName, "Could Not Create INI Files!"},
               {kRegisterFileName, "Could Not Create CTS INI File!"},
               {kTidFileName, "Could Not Create TID INI File!"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.blocked);
    host_.messages.clear();
    // remove_all clears either a file or a directory left by an earlier case, so each round starts
    // from the same state.
    std::filesystem::remove_all(dir_.File(kMainSettingsFileName));
    std::filesystem::remove_all(dir_.File(kRegisterFileName));
    std::filesystem::create_directory(dir_.File(c.blocked));
    Restart();
    EXPECT_EQ(meter().Start(), 1);
    EXPECT_EQ(host_.messages, std::vector<std::string>{c.message});
    EXPECT_FALSE(host_.clock.Running(TimerId::kCreditUpdate));
    // The blocking directory is removed so the next case can create that file.
    std::filesystem::remove_all(dir_.File(c.blocked));
  }
}

TEST_F(StartupTest, MissingMainFileThatCannotBeWrittenEndsTheProgram) {
  // The working directory does not exist, so the main file cannot be written; the message here
  // says "File", not "Files".
  std::string workdir = dir_.File("absent");  // no such directory
  Meter meter(host_, workdir);
  EXPECT_EQ(meter.Start(), 1);
  EXPECT_EQ(host_.messages, std::vector<std::string>{"Could Not Create INI File!"});
}

TEST_F(StartupTest, EnabledSerialPortOpensAtTheStoredSettings) {
  // Only ports 2 and 7 exist; the port box lists just those, each as "COM" followed by its number.
  host_.port.existing = {2, 7};
  StoreAndRestart({{"OPERATIONAL", "CommPortEnabled", "1"},
                   {"SETUP", "Comport", "7"},
                   {"SETUP", "BAUD", "19200"}});
  ASSERT_EQ(meter().Start(), 0);
  EXPECT_TRUE(ui().CommPortEnabled.Checked());
  EXPECT_TRUE(host_.port.open);
  EXPECT_EQ(host_.port.number, 7);
  EXPECT_EQ(host_.port.baud, 19200);
  EXPECT_EQ(ui().ComPortBox.Items(), (std::vector<std::string>{"COM2", "COM7"}));
  EXPECT_EQ(ui().ComPortBox.Selected(), "COM7");
  EXPECT_EQ(ui().BaudBox.Selected(), "19200");
  // Once the port is open, the status bar panels show the port, the baud rate and the connection
  // state.
  EXPECT_EQ(ui().StatusBar1.ScriptValue(), " ComPort: 7| BAUD: 19200| Not Connected ||");
  EXPECT_EQ(MainValue("OPERATIONAL", "CommPortEnabled"), "1");
  EXPECT_TRUE(host_.messages.empty());
}

TEST_F(StartupTest, EnabledSerialPortThatCannotOpenIsReported) {
  // Port 7 does not exist, so opening it fails: the user is told, the port stays closed, the port
  // panel is empty and no port is selected.
  host_.port.existing = {2};
  StoreAndRestart({{"OPERATIONAL", "CommPortEnabled", "1"}, {"SETUP", "Comport", "7"}});
  ASSERT_EQ(meter().Start(), 0);
  EXPECT_EQ(host_.messages, std::vector<std::string>{
                                "Comport not set up!Please select a comport in the setup menu."});
  EXPECT_FALSE(host_.port.open);
  EXPECT_EQ(ui().StatusBar1.ScriptValue(), "|| Not Connected ||");
  EXPECT_EQ(ui().ComPortBox.Index(), -1);
  // Start-up goes on.
  EXPECT_EQ(state().UUT_Values.EA, "07");
}

}  // namespace
}  // namespace ardvane

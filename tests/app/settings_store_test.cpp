/*
 * Checks SettingsStore, which reads and writes INI files. A missing file, section or key reads as
 * "NULL", and a setting kind converts values on the way in and out. Section and key names ignore
 * letter case, the extension is always forced to .INI, CRLF lines can be read, and writes keep
 * content the store does not know. A failed write keeps the old content and reports through the
 * callback passed at construction, which these tests collect in messages_. Each test works in its
 * own temporary directory.
 */
#include "app/settings_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/main_settings_defaults.h"
#include "support/temp_dir.h"

namespace ardvane {
namespace {

using testing::ReadFileText;
using testing::TempDir;
using testing::WriteFileText;

class SettingsStoreTest : public ::testing::Test {
 protected:
  SettingsStore store_{[this](const std::string& text) { messages_.push_back(text); }};
  TempDir dir_;
  // Built from dir_, which is declared above it and so is constructed first.
  std::string path_ = dir_.File("settings.INI");
  std::vector<std::string> messages_;
};

// A missing file, a missing key in an existing section and a key in a missing section all read as
// "NULL".
TEST_F(SettingsStoreTest, MissingFileOrKeyReadsNull) {
  EXPECT_EQ(store_.ReadSetting(path_, "SETUP", "Comport"), "NULL");
  WriteFileText(path_, "[SETUP]\nBAUD=9600\n");
  EXPECT_EQ(store_.ReadSetting(path_, "SETUP", "Comport"), "NULL");
  EXPECT_EQ(store_.ReadSetting(path_, "ALGOS", "BAUD"), "NULL");
  EXPECT_EQ(store_.ReadSetting(path_, "SETUP", "BAUD"), "9600");
}

// An integer "0000" is written as "0" and a flag "7" as "1". Reading with the flag kind gives
// "true", and a missing key reads "0" with the integer kind and "false" with the flag kind.
TEST_F(SettingsStoreTest, KindsConvertOnTheWayInAndOut) {
  ASSERT_TRUE(
      store_.WriteSetting(path_, "OPERATIONAL", "LockoutTime", "0000", SettingKind::kInteger));
  EXPECT_EQ(store_.ReadSetting(path_, "OPERATIONAL", "LockoutTime"), "0");
  ASSERT_TRUE(store_.WriteSetting(path_, "SUPPORT", "Tamper", "7", SettingKind::kFlag));
  EXPECT_EQ(store_.ReadSetting(path_, "SUPPORT", "Tamper"), "1");
  EXPECT_EQ(store_.ReadSetting(path_, "SUPPORT", "Tamper", SettingKind::kFlag), "true");
  EXPECT_EQ(store_.ReadSetting(path_, "SUPPORT", "Missing", SettingKind::kInteger), "0");
  EXPECT_EQ(store_.ReadSetting(path_, "SUPPORT", "Missing", SettingKind::kFlag), "false");
}

TEST_F(SettingsStoreTest, SectionsAndKeysIgnoreLetterCase) {
  ASSERT_TRUE(store_.WriteSetting(path_, "SUPPORT", "FIRMWAREVERSION", "0102"));
  EXPECT_EQ(store_.ReadSetting(path_, "support", "FirmwareVersion"), "0102");
  // A key written again in other letters keeps its place and spelling.
  ASSERT_TRUE(store_.WriteSetting(path_, "Support", "firmwareversion", "0200"));
  // The file keeps the first spellings of both the section and the key.
  EXPECT_EQ(ReadFileText(path_), "[SUPPORT]\nFIRMWAREVERSION=0200\n");
}

TEST_F(SettingsStoreTest, FreshMainFileRunsFromSetupToControlWithoutFirmwareVersion) {
  ASSERT_TRUE(store_.WriteMainDefaults(path_));
  std::string text = ReadFileText(path_);
  // An rfind at position 0 tests whether the text starts with the [SETUP] section.
  EXPECT_EQ(text.rfind("[SETUP]\n", 0), 0u);
  std::size_t control = text.find("[CONTROL]\n");
  ASSERT_NE(control, std::string::npos);
  // No bracket after [CONTROL], so it is the last section.
  EXPECT_EQ(text.find('[', control + 1), std::string::npos);
  EXPECT_EQ(store_.ReadSetting(path_, "SUPPORT", "FirmwareVersion"), "NULL");
  EXPECT_EQ(store_.ReadSetting(path_, "CONTROL", "SETElECTRICITYCREDITLIMIT"), "1023");
  EXPECT_EQ(store_.ReadSetting(path_, "SUPPORT", "Flags010"), "1");
}

// Any extension is replaced and a missing one is added, but a dot in a directory name is not taken
// as an extension.
TEST_F(SettingsStoreTest, ExtensionIsForcedToIni) {
  const struct {
    const char* given;
    const char* used;
  } cases[] = {{"a/ardv2.ini", "a/ardv2.INI"},
               {"a/notes.txt", "a/notes.INI"},
               {"a/ardv2", "a/ardv2.INI"},
               {"a.d/ardv2.INI", "a.d/ardv2.INI"}};
  for (const auto& c : cases) EXPECT_EQ(SettingsStore::ForceIniExtension(c.given), c.used);

  // The write goes to notes.INI instead, and the read with ".ini" is forced to the same file.
  ASSERT_TRUE(store_.WriteSetting(dir_.File("notes.txt"), "A", "B", "C"));
  EXPECT_FALSE(std::filesystem::exists(dir_.File("notes.txt")));
  EXPECT_EQ(store_.ReadSetting(dir_.File("notes.ini"), "A", "B"), "C");
}

TEST_F(SettingsStoreTest, ReadsCrlfFiles) {
  WriteFileText(path_, "[SETUP]\r\nComport=3\r\nBAUD=19200\r\n");
  EXPECT_EQ(store_.ReadSetting(path_, "SETUP", "Comport"), "3");
  EXPECT_EQ(store_.ReadSetting(path_, "SETUP", "BAUD"), "19200");
}

TEST_F(SettingsStoreTest, WritesKeepUnknownKeysAndAppendWhereTheyBelong) {
  WriteFileText(path_, "[SETUP]\nComport=1\nMine=x\n\n[OTHER]\nKeep=1\n");
  ASSERT_TRUE(store_.WriteSetting(path_, "SETUP", "Comport", "4"));
  ASSERT_TRUE(store_.WriteSetting(path_, "SETUP", "BAUD", "300"));
  ASSERT_TRUE(store_.WriteSetting(path_, "NEW", "Key", "v"));
  // A new key goes to the end of its own section, before the blank line, and a new section goes to
  // the end of the file.
  EXPECT_EQ(ReadFileText(path_),
            "[SETUP]\nComport=4\nMine=x\nBAUD=300\n\n[OTHER]\nKeep=1\n[NEW]\nKey=v\n");
  // Writing the defaults keeps unknown sections and keys, but sets the known Comport from the 4
  // written above to "1".
  ASSERT_TRUE(store_.WriteMainDefaults(path_));
  EXPECT_EQ(store_.ReadSetting(path_, "SETUP", "Mine"), "x");
  EXPECT_EQ(store_.ReadSetting(path_, "OTHER", "Keep"), "1");
  EXPECT_EQ(store_.ReadSetting(path_, "SETUP", "Comport"), "1");
  EXPECT_TRUE(messages_.empty());
}

TEST_F(SettingsStoreTest, FailedWriteShowsMessageAndKeepsOldContent) {
  WriteFileText(path_, "[OPERATIONAL]\nLockoutTime=12\n");
  // A text that is not an integer fails for the integer kind and leaves the file as it was.
  EXPECT_FALSE(
      store_.WriteSetting(path_, "OPERATIONAL", "LockoutTime", "abc", SettingKind::kInteger));
  EXPECT_EQ(ReadFileText(path_), "[OPERATIONAL]\nLockoutTime=12\n");

  std::string blocked = dir_.File("blocked.INI");
  // A directory with the .INI name makes writing to that path fail.
  std::filesystem::create_directory(blocked);
  WriteFileText(blocked + "/inside", "old");
  EXPECT_FALSE(store_.WriteSetting(blocked, "A", "B", "C"));
  EXPECT_FALSE(store_.WriteMainDefaults(blocked));
  EXPECT_EQ(ReadFileText(blocked + "/inside"), "old");
  EXPECT_EQ(store_.ReadSetting(blocked, "A", "B"), "NULL");
  // Three writes fail in this test, but exactly two messages are expected.
  EXPECT_EQ(messages_, std::vector<std::string>(2, "Could not write INI value!"));
  // Nothing is left beside the file either.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.Path()),
                          std::filesystem::directory_iterator()),
            2);
}

}  // namespace
}  // namespace ardvane

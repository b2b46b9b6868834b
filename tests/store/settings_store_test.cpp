/*
 * Checks the INI settings store. Reads give NULL for a missing file or key, values are converted
 * by setting kind, and sections and keys ignore letter case. Paths are forced to an .INI
 * extension, and saves are refused whole, keep permission bits, write through symbolic links and
 * leave no temporary files. Holding saves turns several writes into one save. A journal commits
 * writes to several files as one record, applies them later or on replay, and is read only up to
 * the first damaged record. The store reports failures through the message callback given at
 * construction.
 */
#include "store/settings_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "store/ini_document.h"
#include "store/main_settings_defaults.h"
#include "store/settings_journal.h"
#include "support/temp_dir.h"

namespace ardvane {
namespace {

using testing::ReadFileText;
using testing::TempDir;
using testing::WriteFileText;

class SettingsStoreTest : public ::testing::Test {
 protected:
  // Each failure text the store reports is collected here so tests can compare the whole sequence.
  SettingsStore store_{[this](const std::string& text) { messages_.push_back(text); }};
  TempDir dir_;
  // This is built after dir_, because members are set up in declaration order, so the temporary
  // directory exists before the path is formed from it.
  std::string path_ = dir_.File("settings.INI");
  std::vector<std::string> messages_;
};

TEST_F(SettingsStoreTest, MissingFileOrKeyReadsNull) {
  // A missing file and a file without the section or key give the same NULL.
  EXPECT_EQ(store_.ReadSetting(path_, "SETUP", "Comport"), "NULL");
  WriteFileText(path_, "[SETUP]\nBAUD=9600\n");
  EXPECT_EQ(store_.ReadSetting(path_, "SETUP", "Comport"), "NULL");
  EXPECT_EQ(store_.ReadSetting(path_, "ALGOS", "BAUD"), "NULL");
  EXPECT_EQ(store_.ReadSetting(path_, "SETUP", "BAUD"), "9600");
}

TEST_F(SettingsStoreTest, KindsConvertOnTheWayInAndOut) {
  ASSERT_TRUE(
      store_.WriteSetting(path_, "OPERATIONAL", "LockoutTime", "0000", SettingKind::kInteger));
  EXPECT_EQ(store_.ReadSetting(path_, "OPERATIONAL", "LockoutTime"), "0");
  // The flag kind stores 7 as 1. Reading with the flag kind turns 1 into true and a missing key
  // into false, while a missing integer reads 0.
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
  EXPECT_EQ(ReadFileText(path_), "[SUPPORT]\nFIRMWAREVERSION=0200\n");
}

TEST_F(SettingsStoreTest, FreshMainFileRunsFromSetupToControlWithoutFirmwareVersion) {
  ASSERT_TRUE(store_.WriteMainDefaults(path_));
  std::string text = ReadFileText(path_);
  // rfind at position 0 tests that the text starts with [SETUP]; no bracket after [CONTROL] means
  // it is the last section.
  EXPECT_EQ(text.rfind("[SETUP]\n", 0), 0u);
  std::size_t control = text.find("[CONTROL]\n");
  ASSERT_NE(control, std::string::npos);
  EXPECT_EQ(text.find('[', control + 1), std::string::npos);
  EXPECT_EQ(store_.ReadSetting(path_, "SUPPORT", "FirmwareVersion"), "NULL");
  EXPECT_EQ(store_.ReadSetting(path_, "CONTROL", "SETElECTRICITYCREDITLIMIT"), "1023");
  EXPECT_EQ(store_.ReadSetting(path_, "SUPPORT", "Flags010"), "1");
}

TEST_F(SettingsStoreTest, ExtensionIsForcedToIni) {
  const struct {
    const char* given;
    const char* used;
  } cases[] = {{"a/ardv2.ini", "a/ardv2.INI"},
               {"a/notes.txt", "a/notes.INI"},
               {"a/ardv2", "a/ardv2.INI"},
               {"a.d/ardv2.INI", "a.d/ardv2.INI"}};
  // Whatever the given extension or its letter case, the last extension becomes .INI, and a dot in
  // a directory name is not taken as an extension.
  for (const auto& c : cases) EXPECT_EQ(SettingsStore::ForceIniExtension(c.given), c.used);

  // Reads force the extension too, so notes.ini reaches the same notes.INI file.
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
  // Unknown keys and sections survive. A new key goes after the last key of its section, before
  // the blank line, and a new section is appended at the end.
  WriteFileText(path_, "[SETUP]\nComport=1\nMine=x\n\n[OTHER]\nKeep=1\n");
  ASSERT_TRUE(store_.WriteSetting(path_, "SETUP", "Comport", "4"));
  ASSERT_TRUE(store_.WriteSetting(path_, "SETUP", "BAUD", "300"));
  ASSERT_TRUE(store_.WriteSetting(path_, "NEW", "Key", "v"));
  EXPECT_EQ(ReadFileText(path_),
            "[SETUP]\nComport=4\nMine=x\nBAUD=300\n\n[OTHER]\nKeep=1\n[NEW]\nKey=v\n");
  // Main defaults overwrite the keys they define, putting Comport back to 1, while unknown keys
  // and sections stay and no message is shown.
  ASSERT_TRUE(store_.WriteMainDefaults(path_));
  EXPECT_EQ(store_.ReadSetting(path_, "SETUP", "Mine"), "x");
  EXPECT_EQ(store_.ReadSetting(path_, "OTHER", "Keep"), "1");
  EXPECT_EQ(store_.ReadSetting(path_, "SETUP", "Comport"), "1");
  EXPECT_TRUE(messages_.empty());
}

TEST_F(SettingsStoreTest, FailedWriteShowsMessageAndKeepsOldContent) {
  WriteFileText(path_, "[OPERATIONAL]\nLockoutTime=12\n");
  // A non-integer value is refused for the integer kind and the file is left unchanged.
  EXPECT_FALSE(
      store_.WriteSetting(path_, "OPERATIONAL", "LockoutTime", "abc", SettingKind::kInteger));
  EXPECT_EQ(ReadFileText(path_), "[OPERATIONAL]\nLockoutTime=12\n");

  std::string blocked = dir_.File("blocked.INI");
  // A directory at the settings path makes every save fail; its content must stay as it was.
  std::filesystem::create_directory(blocked);
  WriteFileText(blocked + "/inside", "old");
  EXPECT_FALSE(store_.WriteSetting(blocked, "A", "B", "C"));
  EXPECT_FALSE(store_.WriteMainDefaults(blocked));
  EXPECT_EQ(ReadFileText(blocked + "/inside"), "old");
  EXPECT_EQ(store_.ReadSetting(blocked, "A", "B"), "NULL");
  EXPECT_EQ(messages_, std::vector<std::string>(2, "Could not write INI value!"));
  // Nothing is left beside the file either.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.Path()),
                          std::filesystem::directory_iterator()),
            2);
}

TEST_F(SettingsStoreTest, LineBreakInASectionKeyOrValueIsRefusedWhole) {
  const std::string before = "[2016]\nValue=1\nTYPE=RW\n";
  WriteFileText(path_, before);
  // Each case puts a CR or LF into the section, key or value, which would otherwise split the
  // entry into extra lines. WriteAll with a good entry first must refuse the whole batch. Across
  // both failing calls, each case yields one message.
  const std::vector<SettingEntry> cases = {{"2016", "Value", "1\n[2018]\nValue=1993"},
                                           {"2016", "Value", "1\r"},
                                           {"2016", "Va\nlue", "1"},
                                           {"20\r\n16", "Value", "1"}};
  for (const SettingEntry& c : cases) {
    EXPECT_FALSE(store_.WriteSetting(path_, c.section, c.key, c.value));
    EXPECT_FALSE(store_.WriteAll(path_, {{"2016", "Value", "2"}, c}));
  }
  EXPECT_EQ(ReadFileText(path_), before);
  EXPECT_EQ(messages_, std::vector<std::string>(cases.size(), "Could not write INI value!"));
}

TEST_F(SettingsStoreTest, SaveKeepsPermissionBitsAndWritesThroughASymbolicLink) {
  WriteFileText(path_, "[A]\nB=1\n");
  // The mode is set to 0640 so the test can see that the save carries it over.
  ASSERT_EQ(::chmod(path_.c_str(), 0640), 0);
  const std::string link = dir_.File("link.INI");
  // The link target is relative, so it resolves inside the temporary directory.
  std::filesystem::create_symlink("settings.INI", link);
  ASSERT_TRUE(store_.WriteSetting(link, "A", "B", "2"));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadFileText(path_), "[A]\nB=2\n");
  struct stat status {};
  ASSERT_EQ(::stat(path_.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  // A dangling link is written through too: its target comes into being.
  std::filesystem::create_symlink("later.INI", dir_.File("dangling.INI"));
  ASSERT_TRUE(store_.WriteSetting(dir_.File("dangling.INI"), "A", "B", "3"));
  EXPECT_EQ(ReadFileText(dir_.File("later.INI")), "[A]\nB=3\n");
}

TEST_F(SettingsStoreTest, TemporaryFileNeverFollowsAPlantedLink) {
  // An older version named its temporary file after the process; a link planted there must
  // neither be followed nor keep the save from working.
  const std::string victim = dir_.File("victim");
  WriteFileText(victim, "precious");
  // The save succeeds while the linked file keeps its content, so the save neither writes through
  // this process-id name nor fails because of it.
  std::filesystem::create_symlink(victim, path_ + ".tmp" + std::to_string(::getpid()));
  ASSERT_TRUE(store_.WriteSetting(path_, "A", "B", "C"));
  EXPECT_EQ(ReadFileText(victim), "precious");
  EXPECT_EQ(ReadFileText(path_), "[A]\nB=C\n");
}

TEST_F(SettingsStoreTest, StaleTemporariesAreRemovedAndNothingElse) {
  WriteFileText(path_, "[A]\nB=1\n");
  // Both temporary name forms next to this file count as stale; a temporary beside another file is
  // not this file's and is kept.
  WriteFileText(path_ + ".tmp-a1b2c3", "left by a killed run");
  WriteFileText(path_ + ".tmp4242", "left by an older version");
  WriteFileText(dir_.File("other.INI.tmp-a1b2c3"), "not ours");
  // Only temporaries whose names start with this settings file's name are matched.
  IniDocument::RemoveStaleTemporaries(path_);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.Path())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"other.INI.tmp-a1b2c3", "settings.INI"}));
}

TEST_F(SettingsStoreTest, SpacesAroundAValueAreNotPartOfIt) {
  // Spaces and tabs at both ends of the value are dropped, while inner spaces stay.
  WriteFileText(path_, "[OPERATIONAL]\nCredit= 30 \nName=  a b\t\n");
  EXPECT_EQ(store_.ReadSetting(path_, "OPERATIONAL", "Credit"), "30");
  EXPECT_EQ(store_.ReadSetting(path_, "OPERATIONAL", "Name"), "a b");
}

TEST_F(SettingsStoreTest, UnchangedValueIsNotSavedAndAHandEditIsSeen) {
  ASSERT_TRUE(store_.WriteSetting(path_, "A", "B", "1"));
  // Saves counts actual file writes. Writing the same value again, in other letter case or through
  // WriteAll, adds none.
  const int saves = store_.Saves();
  ASSERT_TRUE(store_.WriteSetting(path_, "a", "b", "1"));
  ASSERT_TRUE(store_.WriteAll(path_, {{"A", "B", "1"}}));
  EXPECT_EQ(store_.Saves(), saves);
  EXPECT_EQ(store_.ReadSetting(path_, "A", "B"), "1");
  // Edited by hand in place, same size: the next read sees it all the same.
  WriteFileText(path_, "[A]\nB=2\n");
  EXPECT_EQ(store_.ReadSetting(path_, "A", "B"), "2");
  // Deleting the file returns reads to NULL.
  std::filesystem::remove(path_);
  EXPECT_EQ(store_.ReadSetting(path_, "A", "B"), "NULL");
}

TEST_F(SettingsStoreTest, HeldWritesMakeOneSaveAndAreReadBeforeIt) {
  // While saves are held, writes stay in memory and can be read, but nothing reaches disk. Flush
  // and ReleaseSaves together produce a single save.
  store_.HoldSaves();
  for (const char* key : {"X", "Y", "Z"}) ASSERT_TRUE(store_.WriteSetting(path_, "A", key, "1"));
  EXPECT_EQ(store_.ReadSetting(path_, "A", "Y"), "1");
  EXPECT_FALSE(std::filesystem::exists(path_));
  EXPECT_EQ(store_.Saves(), 0);
  EXPECT_TRUE(store_.Flush());
  store_.ReleaseSaves();
  EXPECT_EQ(store_.Saves(), 1);
  EXPECT_EQ(ReadFileText(path_), "[A]\nX=1\nY=1\nZ=1\n");
  // A held write whose save fails is reported at the flush and leaves the file as it was.
  std::filesystem::remove(path_);
  // A directory at the path makes the held save fail; the write returns false and only one message
  // is recorded.
  std::filesystem::create_directory(path_);
  store_.HoldSaves();
  EXPECT_FALSE(store_.WriteSetting(path_, "A", "X", "2"));
  store_.ReleaseSaves();
  EXPECT_EQ(messages_, std::vector<std::string>{"Could not write INI value!"});
}

// A store with a journal, as a meter keeps one.
class JournaledStoreTest : public SettingsStoreTest {
 protected:
  JournaledStoreTest() {
    // The journal lives in the same directory as the settings files, and the deferred-save hook
    // counts how often the store asks for saves to run later.
    store_.SetJournal(journal_);
    store_.SetDeferredSave([this] { ++deferrals_; });
  }

  std::string journal_ = dir_.File(SettingsJournal::kFileName);
  std::string other_ = dir_.File("other.INI");
  int deferrals_ = 0;
};

TEST_F(JournaledStoreTest, WritesOfSeveralFilesAreCommittedWholeAndAHandEditMeanwhileIsKept) {
  WriteFileText(path_, "[A]\nx=1\ny=1\n");
  store_.HoldSaves();
  store_.WriteSetting(path_, "A", "x", "2");
  store_.WriteSetting(other_, "B", "z", "3");
  // Commit records both writes as one journal record, with file names relative to the directory,
  // before any settings file changes.
  ASSERT_TRUE(store_.Commit());
  EXPECT_EQ(SettingsJournal::Read(journal_),
            (std::vector<std::vector<JournalEntry>>{
                {{"settings.INI", "A", "x", "2"}, {"other.INI", "B", "z", "3"}}}));
  // The files follow later; a hand edit of another value meanwhile stays.
  store_.ReleaseSaves();
  // Releasing saves with a committed journal schedules one deferred save instead of writing the
  // files.
  EXPECT_EQ(deferrals_, 1);
  EXPECT_EQ(ReadFileText(path_), "[A]\nx=1\ny=1\n");
  WriteFileText(path_, "[A]\nx=1\ny=9\n");
  // SaveCommitted followed by a hold and release writes the committed values over the current file
  // content, keeping y=9, and empties the journal.
  store_.SaveCommitted();
  store_.HoldSaves();
  store_.ReleaseSaves();
  EXPECT_EQ(ReadFileText(path_), "[A]\nx=2\ny=9\n");
  EXPECT_EQ(ReadFileText(other_), "[B]\nz=3\n");
  EXPECT_EQ(ReadFileText(journal_), "");
}

TEST_F(JournaledStoreTest, StartAppliesWholeRecordsOnlyAndNeverLeavesTheDirectory) {
  // The leading probe line is skipped. The first record is complete, so x=2 is applied, but its
  // entry naming ../outside.INI is not. In the journal text, a backslash followed by t stands for
  // a tab and two backslashes stand for one. The last record has no end line and is ignored, so x
  // stays 2.
  WriteFileText(journal_,
                "probe\n"
                "commit 2\nsettings.INI\tA\tx\t2\n../outside.INI\tA\tx\t1\nend\n"
                "commit 1\nother.INI\tB\ttab\\there\tback\\\\slash\nend\n"
                "commit 2\nsettings.INI\tA\tx\t3\n");
  ASSERT_TRUE(store_.ReplayJournal());
  EXPECT_EQ(ReadFileText(path_), "[A]\nx=2\n");
  EXPECT_EQ(store_.ReadSetting(other_, "B", "tab\there"), "back\\slash");
  EXPECT_FALSE(std::filesystem::exists(dir_.Path().parent_path() / "outside.INI"));
  EXPECT_EQ(ReadFileText(journal_), "");
}

TEST(SettingsJournalTest, ReadStopsAtTheFirstRecordCutShortOrGarbled) {
  // Each case gives the number of whole records read. A missing end line, a short entry, an
  // unknown escape or a bad count stops reading before that record. Garbage between records stops
  // reading after the records before it, while a probe line between records is skipped.
  const std::vector<std::pair<std::string, std::size_t>> cases = {
      {"commit 1\nf.INI\ts\tk\tv\nend\n", 1},
      {"commit 1\nf.INI\ts\tk\tv\n", 0},
      {"commit 1\nf.INI\ts\tk\nend\n", 0},
      {"commit 1\nf.INI\ts\tk\tv\\x\nend\n", 0},
      {"commit x\nend\n", 0},
      {"commit 1\nf.INI\ts\tk\tv\nend\ngarbage\ncommit 0\nend\n", 1},
      {"commit 0\nend\nprobe\ncommit 0\nend\n", 2},
  };
  testing::TempDir dir;
  const std::string path = dir.File("journal");
  for (const auto& [text, records] : cases) {
    SCOPED_TRACE(text);
    WriteFileText(path, text);
    EXPECT_EQ(SettingsJournal::Read(path).size(), records);
  }
}

}  // namespace
}  // namespace ardvane

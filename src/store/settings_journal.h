#ifndef ARDVANE_STORE_SETTINGS_JOURNAL_H_
#define ARDVANE_STORE_SETTINGS_JOURNAL_H_

#include <string>
#include <vector>

namespace ardvane {

// One value of one settings file, as the journal records it: the file by its name in the
// working directory.
struct JournalEntry {
  std::string file;
  std::string section;
  std::string key;
  std::string value;
  bool operator==(const JournalEntry&) const = default;
};

// The bridge between a change that must be kept whole (a token's identifier, its credit, its
// registers) and the settings files: the change is appended here as one record, in one
// write, before the meter answers; the files are brought up to date from it afterwards, and
// the journal is emptied once they are. A run killed in between leaves the record, and the
// next start applies it to the files before anything reads them.
//
// The file is text, a record at a time:
//   commit 2
//   ardv2.INI<TAB>OPERATIONAL<TAB>Credit<TAB>1250
//   ardv2_cts_defaults.INI<TAB>2010<TAB>Value<TAB>000004E2
//   end
// with tab, backslash, CR and LF in a field written as \t, \\, \r and \n. A record without
// its end line (a write cut short) is not applied.
class SettingsJournal {
 public:
  // The journal file's name in the working directory.
  static constexpr char kFileName[] = "ardv2_journal.log";

  explicit SettingsJournal(std::string path);
  ~SettingsJournal();
  SettingsJournal(const SettingsJournal&) = delete;
  SettingsJournal& operator=(const SettingsJournal&) = delete;

  // Appends one record in a single write; false when it was not written whole.
  bool Append(const std::vector<JournalEntry>& entries);
  // Appends a line that only shows that the journal can be written now.
  bool Probe();
  // Empties the journal once every record in it is in the files.
  bool Clear();
  // Whether the journal holds anything since it was last emptied (or since the start).
  bool Empty() const { return empty_; }

  // The whole records of the journal file at path, oldest first; reading stops at the first
  // record cut short or garbled.
  static std::vector<std::vector<JournalEntry>> Read(const std::string& path);

  const std::string& Path() const { return path_; }

 private:
  bool Write(const std::string& text);

  std::string path_;
  int fd_ = -1;
  // Unknown at the start: a killed run may have left records.
  bool empty_ = false;
};

}  // namespace ardvane

#endif  // ARDVANE_STORE_SETTINGS_JOURNAL_H_

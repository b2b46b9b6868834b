#ifndef ARDVANE_STORE_SETTINGS_STORE_H_
#define ARDVANE_STORE_SETTINGS_STORE_H_

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "store/ini_document.h"
#include "store/settings_file_cache.h"
#include "store/settings_journal.h"

namespace ardvane {

// One value of a settings file.
struct SettingEntry {
  std::string section;
  std::string key;
  std::string value;
};

// Where a value stands in a settings file.
struct SettingKey {
  std::string section;
  std::string key;
};

// How a value is converted on its way into or out of a settings file.
enum class SettingKind { kText, kInteger, kFlag };

// Reads and writes single values of the settings files. A file is parsed again only when it
// changed on disk, so hand edits are seen at the next read; a write that changes nothing does
// not rewrite the file. While saves are held (during a handler) the writes of one file wait
// for the flush that ends it and make one save.
class SettingsStore {
 public:
  // `message` shows a message box; it reports failed writes.
  explicit SettingsStore(std::function<void(const std::string&)> message);

  // The stored text, or "NULL" when the file or key is missing. kInteger gives the value read
  // as a decimal integer (0 when not a number); kFlag gives "true" for a non-zero integer and
  // "false" otherwise.
  std::string ReadSetting(const std::string& path, const std::string& section,
                          const std::string& key, SettingKind kind = SettingKind::kText) const;

  // The stored texts of several keys ("NULL" where missing), read in one open of the file.
  std::vector<std::string> ReadSettings(const std::string& path,
                                        const std::vector<SettingKey>& keys) const;

  // Stores one value. kInteger stores the value as a decimal integer, kFlag as "1" or "0".
  // On failure (including a value that does not convert, and a section, key or value holding
  // CR or LF) shows "Could not write INI value!", leaves the file as it was and returns false.
  bool WriteSetting(const std::string& path, const std::string& section, const std::string& key,
                    const std::string& value, SettingKind kind = SettingKind::kText);

  // Writes every default of the main settings file in one go. Keys the defaults do not name
  // stay in the file.
  bool WriteMainDefaults(const std::string& path);

  // Writes the entries, in order, in one open and close of the file; refuses them all when one
  // holds CR or LF. Shows no message: the caller reports a failure.
  bool WriteAll(const std::string& path, const std::vector<SettingEntry>& entries);
  // The same, held with the handler's other writes while saves are held.
  bool WriteHeld(const std::string& path, const std::vector<SettingEntry>& entries);

  // The whole document of a settings file as it stands (held writes included), or nullopt
  // when the file is missing or cannot be read.
  std::optional<IniDocument> Document(const std::string& path) const;
  // Removes a settings file, held writes and all.
  void Remove(const std::string& path);

  // Keeps the journal at path: from now on the held writes of several files are committed
  // there whole before their files are saved.
  void SetJournal(const std::string& path);
  // Applies the records that a killed run left in the journal to the files and empties it.
  // False (after "Could not write INI value!") when a file could not be saved; the journal
  // then stays for the next start.
  bool ReplayJournal();
  // Called when the files can follow a commit a moment later: it arranges a call of
  // SaveCommitted soon.
  void SetDeferredSave(std::function<void()> arrange) { arrange_save_ = std::move(arrange); }
  // The files follow the commits now: they are saved as the current hold ends.
  void SaveCommitted() { committed_ = false; }

  // Makes the held writes durable before the meter tells anyone about them: one record in
  // the journal, the files to follow. Without a journal, or when the journal cannot be
  // written, the files are saved at once instead. False when neither worked.
  bool Commit();
  // The held change of path must be durable before the rest of the handler goes on: with a
  // journal, a check that it can be written now; without one, the file is saved now. False
  // (after "Could not write INI value!") when it cannot; Discard then takes the change back.
  bool Secure(const std::string& path);
  // Takes back the held writes of path.
  void Discard(const std::string& path);

  // Holds the saves of single values; holds nest, and the release of the last one flushes.
  void HoldSaves() { files_.Hold(); }
  void ReleaseSaves();
  // Saves every held write (held writes of several files committed first, when there is a
  // journal) and empties the journal; each file that cannot be saved shows "Could not write
  // INI value!". Returns false when one failed.
  bool Flush();
  // Saves the held writes of one file; false, after the message, when that failed.
  bool Flush(const std::string& path);
  // How many times a settings file was saved (written and renamed).
  int Saves() const { return files_.Saves(); }

  // The path with its extension replaced by ".INI" (or ".INI" appended).
  static std::string ForceIniExtension(const std::string& path);

 private:
  // A held write not yet in its file.
  struct PendingWrite {
    std::string path;
    SettingEntry entry;
  };

  // Sets the entries in the file's document; now saves at once even while saves are held.
  bool Write(const std::string& path, const std::vector<SettingEntry>& entries, bool now);
  // Appends the uncommitted held writes to the journal as one record.
  bool AppendRecord();
  // Saves the held writes of every file; returns the paths that failed.
  std::vector<std::string> SaveFiles();
  // A file saved (or dropped) no longer has held writes.
  void Settled(const std::string& path);
  // How many files hold uncommitted writes.
  std::size_t UncommittedFiles() const;
  // A file changed on disk while it held writes (a hand edit) takes them over its new text.
  void TakeHandEdit(const std::string& path);
  // Keeps only the newest committed write of each value.
  void CompactCommitted();

  std::function<void(const std::string&)> message_;
  mutable SettingsFileCache files_;
  // The held writes in the order made; the first committed_count_ are in the journal.
  std::vector<PendingWrite> pending_;
  std::size_t committed_count_ = 0;
  std::unique_ptr<SettingsJournal> journal_;
  std::function<void()> arrange_save_;
  // A commit was made whose files have not been saved yet.
  bool committed_ = false;
};

}  // namespace ardvane

#endif  // ARDVANE_STORE_SETTINGS_STORE_H_

#ifndef ARDVANE_STORE_SETTINGS_STORE_H_
#define ARDVANE_STORE_SETTINGS_STORE_H_

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "store/ini_document.h"
#include "store/settings_file_cache.h"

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

  // The whole document of a settings file as it stands (held writes included), or nullopt
  // when the file is missing or cannot be read.
  std::optional<IniDocument> Document(const std::string& path) const;
  // Replaces a settings file with the document and saves it at once; false when the save
  // failed (no message: the caller reports it).
  bool SaveDocument(const std::string& path, const IniDocument& document);
  // Removes a settings file, held writes and all.
  void Remove(const std::string& path);

  // Holds the saves of single values; holds nest, and the release of the last one flushes.
  void HoldSaves() { files_.Hold(); }
  void ReleaseSaves();
  // Saves every held write; each file that cannot be saved shows "Could not write INI
  // value!". Returns false when one failed.
  bool Flush();
  // Saves the held writes of one file; false, after the message, when that failed.
  bool Flush(const std::string& path);
  // How many times a settings file was saved (written and renamed).
  int Saves() const { return files_.Saves(); }

  // The path with its extension replaced by ".INI" (or ".INI" appended).
  static std::string ForceIniExtension(const std::string& path);

 private:
  // Sets the entries in the file's document; now saves at once even while saves are held.
  bool Write(const std::string& path, const std::vector<SettingEntry>& entries, bool now);

  std::function<void(const std::string&)> message_;
  mutable SettingsFileCache files_;
};

}  // namespace ardvane

#endif  // ARDVANE_STORE_SETTINGS_STORE_H_

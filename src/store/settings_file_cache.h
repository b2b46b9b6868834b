#ifndef ARDVANE_STORE_SETTINGS_FILE_CACHE_H_
#define ARDVANE_STORE_SETTINGS_FILE_CACHE_H_

#include <sys/types.h>

#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "store/ini_document.h"

namespace ardvane {

// The settings files as the meter last read or wrote them. A file is parsed again only when
// it changed on disk since (device, inode, size, modification and change times), so a hand
// edit is seen by the next read. A file changed within the last 50 ms may have been changed
// again within the file system's timestamp resolution: its bytes are compared as well. A changed
// document is saved at once, or, while saves are held, at the next flush: the writes of one handler
// then make one save of each file.
class SettingsFileCache {
 public:
  // The document of the file with every held change, or nullptr when the file is missing or
  // cannot be read.
  const IniDocument* Find(const std::string& path);
  // The document to change: the file's, or an empty one when the file is missing; nullptr
  // when the file is there but cannot be read.
  IniDocument* Open(const std::string& path);

  // The document at path was changed through Open. Saves it now unless saves are held (or
  // now is set). Returns false when a save failed: the cached copy is dropped, so the file
  // stands as it was and the next read sees it.
  bool Changed(const std::string& path, bool now = false);

  // Saves the held changes of one file, or of all; false when a save failed.
  bool Flush(const std::string& path);
  // Returns the paths whose save failed.
  std::vector<std::string> FlushAll();

  // Forgets a file, with its held changes (the file was removed).
  void Forget(const std::string& path);

  // Whether the file of a document with held changes was changed on disk since it was read.
  bool ChangedOnDisk(const std::string& path) const;
  // Drops the held changes of path and reads the file again; as Open.
  IniDocument* Reload(const std::string& path);

  // While held (nested holds count), changes wait for a flush.
  void Hold() { ++holds_; }
  void Release() {
    if (holds_ > 0) --holds_;
  }
  bool Held() const { return holds_ > 0; }

  // How many saves (each a write and a rename) were made: what the writes cost.
  int Saves() const { return saves_; }

 private:
  // What tells a file's version on disk.
  struct Stamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    timespec modified{};
    timespec changed{};
    bool operator==(const Stamp& other) const;
  };
  struct Entry {
    IniDocument document;
    Stamp stamp;
    // The file's bytes, kept while its stamp is too recent to tell every change.
    std::optional<std::string> recent_text;
    bool dirty = false;
  };

  // The stamp of the file at path (following links), or false when it is missing.
  static bool StampOf(const std::string& path, Stamp& stamp);
  // The cached entry of path, brought up to date with the file; nullptr when missing.
  Entry* Fresh(const std::string& path);
  // Caches the file's text as read or written under its stamp.
  Entry& Remember(const std::string& path, const Stamp& stamp, std::string text,
                  std::optional<IniDocument> document);
  bool Save(const std::string& path, Entry& entry);

  std::map<std::string, Entry> entries_;
  int holds_ = 0;
  int saves_ = 0;
};

}  // namespace ardvane

#endif  // ARDVANE_STORE_SETTINGS_FILE_CACHE_H_

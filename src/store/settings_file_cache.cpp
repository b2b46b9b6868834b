#include "store/settings_file_cache.h"

#include <sys/stat.h>

#include <cstdint>
#include <ctime>
#include <optional>
#include <utility>
#include <vector>

namespace ardvane {

namespace {

// File systems stamp modifications with a coarse clock, a few milliseconds a tick; this is
// well past a tick.
constexpr std::int64_t kRecentNs = 50'000'000;

bool SameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Whether a modification time is so recent that a later change could carry the same one.
bool Recent(const timespec& modified) {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  const std::int64_t age =
      (static_cast<std::int64_t>(now.tv_sec) - modified.tv_sec) * 1'000'000'000 +
      (now.tv_nsec - modified.tv_nsec);
  return age < kRecentNs;
}

}  // namespace

bool SettingsFileCache::Stamp::operator==(const Stamp& other) const {
  return device == other.device && inode == other.inode && size == other.size &&
         SameTime(modified, other.modified) && SameTime(changed, other.changed);
}

const IniDocument* SettingsFileCache::Find(const std::string& path) {
  Entry* entry = Fresh(path);
  return entry ? &entry->document : nullptr;
}

IniDocument* SettingsFileCache::Open(const std::string& path) {
  if (Entry* entry = Fresh(path)) return &entry->document;
  Stamp stamp;
  // There but unreadable (a directory, no permission): nothing to change.
  if (StampOf(path, stamp)) return nullptr;
  Entry& entry = entries_[path];
  entry = Entry{};
  return &entry.document;
}

bool SettingsFileCache::Changed(const std::string& path, bool now) {
  auto found = entries_.find(path);
  if (found == entries_.end()) return false;
  found->second.dirty = true;
  if (holds_ > 0 && !now) return true;
  return Save(path, found->second);
}

bool SettingsFileCache::Flush(const std::string& path) {
  auto found = entries_.find(path);
  if (found == entries_.end() || !found->second.dirty) return true;
  return Save(path, found->second);
}

std::vector<std::string> SettingsFileCache::FlushAll() {
  std::vector<std::string> failed;
  std::vector<std::string> dirty;
  for (const auto& [path, entry] : entries_) {
    if (entry.dirty) dirty.push_back(path);
  }
  for (const std::string& path : dirty) {
    if (!Flush(path)) failed.push_back(path);
  }
  return failed;
}

void SettingsFileCache::Forget(const std::string& path) { entries_.erase(path); }

bool SettingsFileCache::ChangedOnDisk(const std::string& path) const {
  const auto found = entries_.find(path);
  if (found == entries_.end() || !found->second.dirty) return false;
  Stamp stamp;
  const bool exists = StampOf(path, stamp);
  // A file the meter created has no stamp yet: it changed when something made it meanwhile.
  if (found->second.stamp.size < 0) return exists;
  return exists && !(stamp == found->second.stamp);
}

IniDocument* SettingsFileCache::Reload(const std::string& path) {
  entries_.erase(path);
  return Open(path);
}

bool SettingsFileCache::StampOf(const std::string& path, Stamp& stamp) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return false;
  stamp.device = status.st_dev;
  stamp.inode = status.st_ino;
  stamp.size = status.st_size;
  stamp.modified = status.st_mtim;
  stamp.changed = status.st_ctim;
  return true;
}

SettingsFileCache::Entry* SettingsFileCache::Fresh(const std::string& path) {
  auto found = entries_.find(path);
  if (found != entries_.end() && found->second.dirty) return &found->second;
  Stamp stamp;
  if (!StampOf(path, stamp)) {
    if (found != entries_.end()) entries_.erase(found);
    return nullptr;
  }
  const bool same_stamp = found != entries_.end() && found->second.stamp == stamp;
  if (same_stamp && !found->second.recent_text) return &found->second;
  // The stamp is taken before the read: a change during it makes the next read look again.
  std::optional<std::string> text = IniDocument::ReadText(path);
  if (!text) {
    if (found != entries_.end()) entries_.erase(found);
    return nullptr;
  }
  if (same_stamp && *found->second.recent_text == *text) {
    return &Remember(path, stamp, std::move(*text), std::nullopt);
  }
  IniDocument document = IniDocument::Parse(*text);
  return &Remember(path, stamp, std::move(*text), std::move(document));
}

SettingsFileCache::Entry& SettingsFileCache::Remember(const std::string& path, const Stamp& stamp,
                                                      std::string text,
                                                      std::optional<IniDocument> document) {
  Entry& entry = entries_[path];
  if (document) entry.document = std::move(*document);
  entry.stamp = stamp;
  entry.dirty = false;
  // A stamp younger than the file system's timestamp resolution may not tell a change made
  // within it.
  if (Recent(stamp.modified)) {
    entry.recent_text = std::move(text);
  } else {
    entry.recent_text.reset();
  }
  return entry;
}

bool SettingsFileCache::Save(const std::string& path, Entry& entry) {
  ++saves_;
  Stamp stamp;
  if (!entry.document.Save(path) || !StampOf(path, stamp)) {
    entries_.erase(path);
    return false;
  }
  Remember(path, stamp, entry.document.Text(), std::nullopt);
  return true;
}

}  // namespace ardvane

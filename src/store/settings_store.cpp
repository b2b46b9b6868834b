#include "store/settings_store.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <set>

#include "core/text_numbers.h"
#include "store/main_settings_defaults.h"

namespace ardvane {

namespace {

constexpr char kWriteFailed[] = "Could not write INI value!";

// A line break in a section, key or value would change the file's structure: a value could
// begin a section of its own.
bool HoldsLineBreak(const SettingEntry& entry) {
  for (const std::string* text : {&entry.section, &entry.key, &entry.value}) {
    if (text->find_first_of("\r\n") != std::string::npos) return true;
  }
  return false;
}

// A journal names files in its own directory only: a record never reaches outside it.
bool IsSettingsFileName(const std::string& name) {
  const std::string suffix = ".INI";
  return name.size() > suffix.size() && name.find('/') == std::string::npos &&
         name.front() != '.' &&
         name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

SettingsStore::SettingsStore(std::function<void(const std::string&)> message)
    : message_(std::move(message)) {}

std::string SettingsStore::ReadSetting(const std::string& path, const std::string& section,
                                       const std::string& key, SettingKind kind) const {
  std::string text = ReadSettings(path, {{section, key}}).front();
  switch (kind) {
    case SettingKind::kText:
      return text;
    case SettingKind::kInteger:
      return std::to_string(ParseDecimal(text).value_or(0));
    case SettingKind::kFlag:
      return ParseDecimal(text).value_or(0) != 0 ? "true" : "false";
  }
  return text;
}

std::vector<std::string> SettingsStore::ReadSettings(const std::string& path,
                                                     const std::vector<SettingKey>& keys) const {
  const IniDocument* document = files_.Find(ForceIniExtension(path));
  std::vector<std::string> values;
  values.reserve(keys.size());
  for (const SettingKey& key : keys) {
    std::optional<std::string> value;
    if (document) value = document->Get(key.section, key.key);
    values.push_back(value ? *value : "NULL");
  }
  return values;
}

bool SettingsStore::WriteSetting(const std::string& path, const std::string& section,
                                 const std::string& key, const std::string& value,
                                 SettingKind kind) {
  std::string stored = value;
  if (kind != SettingKind::kText) {
    auto number = ParseDecimal(value);
    if (!number) {
      message_(kWriteFailed);
      return false;
    }
    stored = kind == SettingKind::kInteger ? std::to_string(*number) : (*number ? "1" : "0");
  }
  if (Write(path, {{section, key, stored}}, false)) return true;
  message_(kWriteFailed);
  return false;
}

bool SettingsStore::WriteMainDefaults(const std::string& path) {
  return WriteAll(path, MainSettingsDefaults());
}

bool SettingsStore::WriteAll(const std::string& path, const std::vector<SettingEntry>& entries) {
  return Write(path, entries, true);
}

bool SettingsStore::WriteHeld(const std::string& path, const std::vector<SettingEntry>& entries) {
  return Write(path, entries, false);
}

std::optional<IniDocument> SettingsStore::Document(const std::string& path) const {
  const IniDocument* document = files_.Find(ForceIniExtension(path));
  if (!document) return std::nullopt;
  return *document;
}

void SettingsStore::Remove(const std::string& path) {
  const std::string ini_path = ForceIniExtension(path);
  // The other files take what the journal holds first: no record may bring a value of the
  // removed file back at a later start.
  Flush();
  files_.Forget(ini_path);
  std::error_code error;
  std::filesystem::remove(ini_path, error);
}

void SettingsStore::SetJournal(const std::string& path) {
  journal_ = std::make_unique<SettingsJournal>(path);
}

bool SettingsStore::ReplayJournal() {
  if (!journal_) return true;
  const std::filesystem::path directory = std::filesystem::path(journal_->Path()).parent_path();
  HoldSaves();
  for (const std::vector<JournalEntry>& record : SettingsJournal::Read(journal_->Path())) {
    for (const JournalEntry& entry : record) {
      if (!IsSettingsFileName(entry.file)) continue;
      Write((directory / entry.file).string(), {{entry.section, entry.key, entry.value}}, false);
    }
  }
  files_.Release();
  // The journal holds these already.
  committed_count_ = pending_.size();
  return Flush();
}

bool SettingsStore::Commit() {
  if (!journal_ || !AppendRecord()) return Flush();
  if (!pending_.empty()) committed_ = true;
  return true;
}

bool SettingsStore::Secure(const std::string& path) {
  if (!journal_) return Flush(path);
  if (journal_->Probe()) return true;
  message_(kWriteFailed);
  return false;
}

void SettingsStore::Discard(const std::string& path) {
  const std::string ini_path = ForceIniExtension(path);
  files_.Forget(ini_path);
  Settled(ini_path);
}

void SettingsStore::ReleaseSaves() {
  files_.Release();
  if (files_.Held()) return;
  // After a commit the files follow a moment later, the writes since taken into the journal
  // too, so that the answer on the link never waits for them.
  if (committed_ && arrange_save_ && AppendRecord()) {
    arrange_save_();
    return;
  }
  Flush();
}

bool SettingsStore::Flush() {
  // The writes of several files are committed whole first; a journal that cannot take them
  // leaves the files to be saved one by one all the same.
  if (journal_ && UncommittedFiles() > 1) AppendRecord();
  const std::vector<std::string> failed = SaveFiles();
  for (std::size_t i = 0; i < failed.size(); ++i) message_(kWriteFailed);
  if (!failed.empty()) return false;
  // Every record is in the files now. One that is not (a save failed) stays for the next start.
  committed_ = false;
  if (journal_ && !journal_->Empty() && !journal_->Clear()) message_(kWriteFailed);
  return true;
}

bool SettingsStore::Flush(const std::string& path) {
  const std::string ini_path = ForceIniExtension(path);
  TakeHandEdit(ini_path);
  const bool saved = files_.Flush(ini_path);
  Settled(ini_path);
  if (saved) return true;
  message_(kWriteFailed);
  return false;
}

bool SettingsStore::Write(const std::string& path, const std::vector<SettingEntry>& entries,
                          bool now) {
  for (const SettingEntry& entry : entries) {
    if (HoldsLineBreak(entry)) return false;
  }
  const std::string ini_path = ForceIniExtension(path);
  const bool existed = files_.Find(ini_path) != nullptr;
  IniDocument* document = files_.Open(ini_path);
  if (!document) return false;
  const bool held = files_.Held() && !now;
  bool changed = !existed;
  for (const SettingEntry& entry : entries) {
    // A value equal to the stored one leaves the file as it is.
    if (document->Get(entry.section, entry.key) == entry.value) continue;
    document->Set(entry.section, entry.key, entry.value);
    changed = true;
    if (held) pending_.push_back({ini_path, entry});
  }
  if (held) return changed ? files_.Changed(ini_path) : true;
  // Saved now, with the file's writes held before.
  const bool saved = changed ? files_.Changed(ini_path, true) : files_.Flush(ini_path);
  Settled(ini_path);
  return saved;
}

bool SettingsStore::AppendRecord() {
  std::vector<JournalEntry> record;
  for (std::size_t i = committed_count_; i < pending_.size(); ++i) {
    const PendingWrite& write = pending_[i];
    // The file by its name: the journal lies beside it.
    record.push_back({write.path.substr(write.path.rfind('/') + 1), write.entry.section,
                      write.entry.key, write.entry.value});
  }
  if (record.empty()) return true;
  if (!journal_ || !journal_->Append(record)) return false;
  CompactCommitted();
  return true;
}

void SettingsStore::CompactCommitted() {
  std::set<std::string> seen;
  std::vector<PendingWrite> newest;
  for (auto write = pending_.rbegin(); write != pending_.rend(); ++write) {
    const std::string value_of =
        write->path + '\n' + ToUpper(write->entry.section) + '\n' + ToUpper(write->entry.key);
    if (seen.insert(value_of).second) newest.push_back(std::move(*write));
  }
  pending_.assign(std::make_move_iterator(newest.rbegin()), std::make_move_iterator(newest.rend()));
  committed_count_ = pending_.size();
}

std::vector<std::string> SettingsStore::SaveFiles() {
  std::set<std::string> paths;
  for (const PendingWrite& write : pending_) paths.insert(write.path);
  for (const std::string& path : paths) TakeHandEdit(path);
  pending_.clear();
  committed_count_ = 0;
  return files_.FlushAll();
}

void SettingsStore::Settled(const std::string& path) {
  std::vector<PendingWrite> kept;
  std::size_t committed = 0;
  for (std::size_t i = 0; i < pending_.size(); ++i) {
    if (pending_[i].path == path) continue;
    if (i < committed_count_) ++committed;
    kept.push_back(std::move(pending_[i]));
  }
  pending_ = std::move(kept);
  committed_count_ = committed;
}

std::size_t SettingsStore::UncommittedFiles() const {
  std::set<std::string_view> paths;
  for (std::size_t i = committed_count_; i < pending_.size(); ++i) paths.insert(pending_[i].path);
  return paths.size();
}

void SettingsStore::TakeHandEdit(const std::string& path) {
  if (!files_.ChangedOnDisk(path)) return;
  IniDocument* document = files_.Reload(path);
  if (!document) return;
  for (const PendingWrite& write : pending_) {
    if (write.path == path) document->Set(write.entry.section, write.entry.key, write.entry.value);
  }
  files_.Changed(path, false);
}

std::string SettingsStore::ForceIniExtension(const std::string& path) {
  return std::filesystem::path(path).replace_extension(".INI").string();
}

}  // namespace ardvane

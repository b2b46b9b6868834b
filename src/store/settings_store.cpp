#include "store/settings_store.h"

#include <filesystem>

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

std::optional<IniDocument> SettingsStore::Document(const std::string& path) const {
  const IniDocument* document = files_.Find(ForceIniExtension(path));
  if (!document) return std::nullopt;
  return *document;
}

bool SettingsStore::SaveDocument(const std::string& path, const IniDocument& document) {
  const std::string ini_path = ForceIniExtension(path);
  IniDocument* cached = files_.Open(ini_path);
  if (!cached) return false;
  *cached = document;
  return files_.Changed(ini_path, true);
}

void SettingsStore::Remove(const std::string& path) {
  const std::string ini_path = ForceIniExtension(path);
  files_.Forget(ini_path);
  std::error_code error;
  std::filesystem::remove(ini_path, error);
}

void SettingsStore::ReleaseSaves() {
  files_.Release();
  if (!files_.Held()) Flush();
}

bool SettingsStore::Flush() {
  const std::vector<std::string> failed = files_.FlushAll();
  for (std::size_t i = 0; i < failed.size(); ++i) message_(kWriteFailed);
  return failed.empty();
}

bool SettingsStore::Flush(const std::string& path) {
  if (files_.Flush(ForceIniExtension(path))) return true;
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
  bool changed = !existed;
  for (const SettingEntry& entry : entries) {
    // A value equal to the stored one leaves the file as it is.
    if (document->Get(entry.section, entry.key) == entry.value) continue;
    document->Set(entry.section, entry.key, entry.value);
    changed = true;
  }
  if (!changed) return now ? files_.Flush(ini_path) : true;
  return files_.Changed(ini_path, now);
}

std::string SettingsStore::ForceIniExtension(const std::string& path) {
  return std::filesystem::path(path).replace_extension(".INI").string();
}

}  // namespace ardvane

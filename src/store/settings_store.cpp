#include "store/settings_store.h"

#include <filesystem>

#include "core/text_numbers.h"
#include "store/ini_document.h"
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
  auto document = IniDocument::Load(ForceIniExtension(path));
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
  if (WriteAll(path, {{section, key, stored}})) return true;
  message_(kWriteFailed);
  return false;
}

bool SettingsStore::WriteMainDefaults(const std::string& path) {
  return WriteAll(path, MainSettingsDefaults());
}

bool SettingsStore::WriteAll(const std::string& path, const std::vector<SettingEntry>& entries) {
  for (const SettingEntry& entry : entries) {
    if (HoldsLineBreak(entry)) return false;
  }
  std::string ini_path = ForceIniExtension(path);
  std::error_code error;
  std::optional<IniDocument> document;
  if (std::filesystem::exists(ini_path, error)) {
    document = IniDocument::Load(ini_path);
  } else {
    document = IniDocument();
  }
  bool saved = false;
  if (document) {
    for (const SettingEntry& entry : entries) document->Set(entry.section, entry.key, entry.value);
    saved = document->Save(ini_path);
  }
  return saved;
}

std::string SettingsStore::ForceIniExtension(const std::string& path) {
  return std::filesystem::path(path).replace_extension(".INI").string();
}

}  // namespace ardvane

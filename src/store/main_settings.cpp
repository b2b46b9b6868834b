/*
 * Binds the settings store to the main settings path in MeterState. Each call reads that path at
 * call time, so a later change to MainSettingsPath is followed.
 */
#include "store/main_settings.h"

namespace ardvane {

// Both are held by reference and must outlive this object.
MainSettings::MainSettings(SettingsStore& store, const MeterState& state)
    : store_(store), state_(state) {}

std::string MainSettings::Read(const std::string& section, const std::string& key) const {
  return store_.ReadSetting(state_.MainSettingsPath, section, key);
}

std::vector<std::string> MainSettings::ReadAll(const std::vector<SettingKey>& keys) const {
  return store_.ReadSettings(state_.MainSettingsPath, keys);
}

bool MainSettings::Write(const std::string& section, const std::string& key,
                         const std::string& value) {
  return store_.WriteSetting(state_.MainSettingsPath, section, key, value);
}

}  // namespace ardvane

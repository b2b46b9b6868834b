#ifndef ARDVANE_STORE_MAIN_SETTINGS_H_
#define ARDVANE_STORE_MAIN_SETTINGS_H_

#include <string>
#include <vector>

#include "store/meter_state.h"
#include "store/settings_store.h"

namespace ardvane {

// The main settings file (ardv2.INI) of the meter, through the settings store.
class MainSettings {
 public:
  MainSettings(SettingsStore& store, const MeterState& state);

  // The stored text, or "NULL" when missing.
  std::string Read(const std::string& section, const std::string& key) const;
  // The stored texts of several keys, read in one open of the file.
  std::vector<std::string> ReadAll(const std::vector<SettingKey>& keys) const;
  // Stores one value; a failed write shows "Could not write INI value!" and returns false.
  bool Write(const std::string& section, const std::string& key, const std::string& value);

 private:
  SettingsStore& store_;
  const MeterState& state_;
};

}  // namespace ardvane

#endif  // ARDVANE_STORE_MAIN_SETTINGS_H_

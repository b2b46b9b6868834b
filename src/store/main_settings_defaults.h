#ifndef ARDVANE_STORE_MAIN_SETTINGS_DEFAULTS_H_
#define ARDVANE_STORE_MAIN_SETTINGS_DEFAULTS_H_

#include <string>
#include <vector>

#include "store/settings_store.h"

namespace ardvane {

// The three settings files, by name in the working directory.
inline constexpr char kMainSettingsFileName[] = "ardv2.INI";
inline constexpr char kRegisterFileName[] = "ardv2_cts_defaults.INI";
inline constexpr char kTidFileName[] = "ardv2_TID_file.INI";

// The decoder key of a fresh EA 07 meter.
inline constexpr char kDefaultMeterKey[] = "3C5A96E1F0B4D287";

// The layout version that start-up expects in VERSION / INIVersion.
inline constexpr char kIniVersion[] = "1.1.2";

// The management flag keys of section FLAGS, flag n at index n.
const std::vector<std::string>& FlagKeys();
// The management control keys of section CONTROL, control n at index n.
const std::vector<std::string>& ControlKeys();

// The SUPPORT keys of the six display tests, in the order of the display test list.
const std::vector<std::string>& TestSupportKeys();

// Every default of the main settings file, section by section in file order.
std::vector<SettingEntry> MainSettingsDefaults();

}  // namespace ardvane

#endif  // ARDVANE_STORE_MAIN_SETTINGS_DEFAULTS_H_

/*
 * Builds the default contents of the main settings file as an ordered list of section, key and
 * value entries. The sections come in the order SETUP, ALGOS, VERSION, SUPPORT, METERTYPE,
 * OPERATIONAL, FLAGS, CONTROL, and each section's entries stay together. Fixed entries are written
 * out literally. Per-test, per-flag and per-control entries are generated in loops from the key
 * lists, together with value strings or arrays read at the same index. The key lists are static
 * locals built on their first call and handed out by reference, so every caller shares one copy.
 */
#include "store/main_settings_defaults.h"

#include <cstdio>

namespace ardvane {

// Twelve keys, flags 0 to 11. The FLAGS loop reads kFlagValues at each index, so a key added here
// needs a matching character there.
const std::vector<std::string>& FlagKeys() {
  static const std::vector<std::string> keys = {"FLAGCTSTEST",
                                                "DETECTTAMPER",
                                                "DISCONNECTSERVICE",
                                                "DISCONNECTONTAMPER",
                                                "DISCONNECTONPOWERLIMIT",
                                                "DISCONNECTONUNDERFREQUENCY",
                                                "SETELECTRICITYPAYMENTMODE",
                                                "SETWATERPAYMENTMODE",
                                                "SETGASPAYMENTMODE",
                                                "SETTIMEPAYMENTMODE",
                                                "SETCOMMISSIONINGMODE",
                                                "ENABLETIFALLBACKPOWERLIMIT"};
  return keys;
}

// Thirty-one keys, in step with Control00 to Control30 in SUPPORT and with the 31 entries of
// kControlValues.
const std::vector<std::string>& ControlKeys() {
  // Control 0 is the CTS test control; token processing addresses it as CTSCONTROLTEST, so its
  // default is written under that key. Control 4 keeps the lower-case "l" the file has always
  // shown.
  static const std::vector<std::string> keys = {"CTSCONTROLTEST",
                                                "SETPOWERLIMITDURATION",
                                                "SETUNDERFREQUENCYLIMIT",
                                                "SETUNDERFREQUENCYDURATION",
                                                "SETElECTRICITYCREDITPREWARNINGLEVEL",
                                                "SETELECTRICITYCREDITWARNINGLEVEL",
                                                "SETELECTRICITYCREDITLIMIT",
                                                "SETWATERCREDITPREWARNINGLEVEL",
                                                "SETWATERCREDITWARNINGLEVEL",
                                                "SETWATERCREDITLIMIT",
                                                "SETGASCREDITPREWARNINGLEVEL",
                                                "SETGASCREDITWARNINGLEVEL",
                                                "SETGASCREDITLIMIT",
                                                "SETTIMECREDITPREWARNINGLEVEL",
                                                "SETTIMECREDITWARNINGLEVEL",
                                                "SETTIMECREDITLIMIT",
                                                "SETELECTRICITYEMERGENCYCREDITLIMIT",
                                                "SETWATEREMERGENCYCREDITLIMIT",
                                                "SETGASEMERGENCYCREDITLIMIT",
                                                "SETTIMEEMERGENCYCREDITLIMIT",
                                                "SETOVERCURRENTLIMITPHASE1",
                                                "SETOVERCURRENTLIMITPHASE2",
                                                "SETOVERCURRENTLIMITPHASE3",
                                                "SETOVERVOLTAGELIMITPHASE1",
                                                "SETOVERVOLTAGELIMITPHASE2",
                                                "SETOVERVOLTAGELIMITPHASE3",
                                                "SETUNDERVOLTAGELIMITPHASE1",
                                                "SETUNDERVOLTAGELIMITPHASE2",
                                                "SETUNDERVOLTAGELIMITPHASE3",
                                                "SETTIFALLBACKPOWERLIMIT",
                                                "SETOVERALLPOWERLIMIT"};
  return keys;
}

// Six keys; each one gets a SUPPORT default of "0".
const std::vector<std::string>& TestSupportKeys() {
  static const std::vector<std::string> keys = {"Test6Supported",  "Test7Supported",
                                                "Test8Supported",  "Test9Supported",
                                                "Test11Supported", "Test16Supported"};
  return keys;
}

std::vector<SettingEntry> MainSettingsDefaults() {
  // INIVersion takes kIniVersion, so a file written from these defaults carries the layout version
  // that start-up expects.
  std::vector<SettingEntry> entries = {
      {"SETUP", "Comport", "1"},
      {"SETUP", "BAUD", "9600"},
      {"ALGOS", "EA", "07"},
      {"ALGOS", "KeyType", "0"},
      {"ALGOS", "MeterKey", kDefaultMeterKey},
      {"ALGOS", "KEN", "FF"},
      {"ALGOS", "KRN", "1"},
      {"ALGOS", "TI", "1"},
      {"ALGOS", "SGC", "123456"},
      {"ALGOS", "LOCKOUTTIMEINC", "5"},
      {"VERSION", "INIVersion", kIniVersion},
      {"SUPPORT", "NTOK", "2"},
      {"SUPPORT", "Tamper", "1"},
      {"SUPPORT", "LockoutEnabled", "0"},
      {"SUPPORT", "TCT", "02"},
      {"SUPPORT", "PhaseImbalance", "0"},
      {"SUPPORT", "MaxCredit", "1000000"},
      {"SUPPORT", "KENSupported", "0"},
  };
  // The test support keys sit between KENSupported and RegisterRead.
  for (const std::string& key : TestSupportKeys()) entries.push_back({"SUPPORT", key, "0"});
  entries.push_back({"SUPPORT", "RegisterRead", "2"});
  entries.push_back({"SUPPORT", "DisconnectInTamper", "0"});
  // One character per flag, Flags000 to Flags010: n = 2 reads '0', giving Flags002=0, while n = 3
  // reads '1', giving Flags003=1.
  static const char kFlagSupport[] = "11011001001";  // flags 0 to 10
  for (int n = 0; n <= 10; ++n) {
    char key[16];
    // %03d pads to three digits, so n = 7 gives "Flags007", eight characters, well inside the
    // 16-byte buffer.
    std::snprintf(key, sizeof key, "Flags%03d", n);
    entries.push_back({"SUPPORT", key, std::string(1, kFlagSupport[n])});
  }
  for (int n = 0; n <= 30; ++n) {
    char key[16];
    // %02d gives Control00 to Control30, one key for each ControlKeys entry, and every one
    // defaults to "1".
    std::snprintf(key, sizeof key, "Control%02d", n);
    entries.push_back({"SUPPORT", key, "1"});
  }
  // "Electricity" is kMeterTypes[0].name, so MeterTypePosition resolves this default to selector
  // position 0.
  entries.push_back({"METERTYPE", "MeterType", "Electricity"});
  entries.push_back({"METERTYPE", "Phases", "1"});
  // PhaseImbalance here ("0000") is a different key from the SUPPORT one of the same name ("0"),
  // because each belongs to its own section.
  const std::vector<SettingEntry> operational = {{"OPERATIONAL", "Credit", "0"},
                                                 {"OPERATIONAL", "PowerLimit", "03E8"},
                                                 {"OPERATIONAL", "PhaseImbalance", "0000"},
                                                 {"OPERATIONAL", "WaterMeterFactor", "00"},
                                                 {"OPERATIONAL", "TamperState", "00"},
                                                 {"OPERATIONAL", "TariffRate", "00"},
                                                 {"OPERATIONAL", "LockoutTime", "0000"},
                                                 {"OPERATIONAL", "KCTTimeout", "300"},
                                                 {"OPERATIONAL", "MeterLoad1", "1200"},
                                                 {"OPERATIONAL", "MeterLoad2", "0000"},
                                                 {"OPERATIONAL", "MeterLoad3", "0000"},
                                                 {"OPERATIONAL", "MeterNumber", "00000000000"},
                                                 {"OPERATIONAL", "CTSDefault", "0"},
                                                 {"OPERATIONAL", "CommPortEnabled", "0"}};
  entries.insert(entries.end(), operational.begin(), operational.end());
  // Twelve characters for the twelve FlagKeys: only FLAGCTSTEST, at index 0, defaults to "1".
  static const char kFlagValues[] = "100000000000";  // flags 0 to 11
  for (std::size_t n = 0; n < FlagKeys().size(); ++n) {
    entries.push_back({"FLAGS", FlagKeys()[n], std::string(1, kFlagValues[n])});
  }
  // Parallel to ControlKeys by index. The loop runs to ControlKeys().size(), so this array must
  // never be shorter than that list. For example, index 2 (SETUNDERFREQUENCYLIMIT) gets "0500" and
  // index 6 (SETELECTRICITYCREDITLIMIT) gets "1023".
  static const char* const kControlValues[] = {
      "0123", "0000", "0500", "0000", "0000", "0000", "1023", "0000", "0000", "1023", "0000",
      "0000", "1023", "0000", "0000", "1023", "1023", "1023", "1023", "1023", "1023", "1023",
      "1023", "1023", "1023", "1023", "1023", "1023", "1023", "1023", "1023"};
  for (std::size_t n = 0; n < ControlKeys().size(); ++n) {
    entries.push_back({"CONTROL", ControlKeys()[n], kControlValues[n]});
  }
  // Returned by value. Each call rebuilds the whole list, while the key lists it reads are built
  // only once.
  return entries;
}

}  // namespace ardvane

/*
 * Brings the three settings files of a working directory into a usable state before the meter
 * loads them. Prepare first removes stale temporary files, then takes one of three paths: a
 * missing main file creates the whole set from the defaults, a main file with the expected layout
 * version has only its missing register or history file recreated, and any other main file has the
 * set copied under dated names before the defaults replace it. Each failure shows a message and
 * returns false before anything later is written.
 */
#include "app/settings_file_set.h"

#include <ctime>
#include <filesystem>

#include "core/host.h"
#include "store/ini_document.h"
#include "store/main_settings.h"
#include "store/main_settings_defaults.h"
#include "store/meter_state.h"
#include "store/register_table.h"
#include "store/settings_store.h"
#include "token/tid_history.h"

namespace ardvane {

namespace {

namespace fs = std::filesystem;

// Whether anything stands at path, a dangling symbolic link included.
bool Present(const std::string& path) {
  // The error_code overload does not throw; a failed lookup other than not-found gives a type that
  // is not not_found, so the path counts as present.
  std::error_code error;
  return fs::symlink_status(path, error).type() != fs::file_type::not_found;
}

// "YYYYMMDD-HHMMSS" of the local time now.
std::string TimeStamp() {
  // localtime_r is the POSIX reentrant form; the 16-byte buffer holds the 15 stamp characters and
  // the terminator.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// "a", "a and b", "a, b and c".
std::string JoinNames(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
    text += names[i];
  }
  return text;
}

}  // namespace

SettingsFileSet::SettingsFileSet(Host& host, MeterState& state, SettingsStore& settings,
                                 MainSettings& main, RegisterTable& registers, TidHistory& tids,
                                 const FirstStartValues& first)
    : host_(host),
      state_(state),
      settings_(settings),
      main_(main),
      registers_(registers),
      tids_(tids),
      first_(first) {}

bool SettingsFileSet::Prepare() {
  for (const std::string* path :
       {&state_.MainSettingsPath, &state_.RegisterFilePath, &state_.TidFilePath}) {
    IniDocument::RemoveStaleTemporaries(SettingsStore::ForceIniExtension(*path));
  }
  const std::string main_path = SettingsStore::ForceIniExtension(state_.MainSettingsPath);
  // A main file missing altogether means a first start, so the set is created without any notice.
  if (!Present(main_path)) return CreateFiles("Could Not Create INI File!");
  if (main_.Read("VERSION", "INIVersion") == kIniVersion) return CompleteFiles();
  std::vector<std::string> copies;
  // Copies are made before anything is overwritten; when one fails Prepare returns false and the
  // damaged files stay as they were.
  if (!KeepDamagedCopies(copies)) return false;
  // No copies means none of the three was a regular file, so the defaults are written without a
  // message.
  if (!copies.empty()) {
    host_.ShowMessage(main_path + " is damaged (it holds no layout version " + kIniVersion +
                      "), so the meter starts again from its defaults.\nThe old files are kept "
                      "as " +
                      JoinNames(copies) + ".");
  }
  return CreateFiles("Could Not Create INI Files!");
}

bool SettingsFileSet::CreateFiles(const std::string& first_message) {
  // The first-start values are appended after the defaults, so each one follows the default it
  // replaces when the entries are written in order.
  std::vector<SettingEntry> main_settings = MainSettingsDefaults();
  main_settings.insert(main_settings.end(), first_.main_settings.begin(),
                       first_.main_settings.end());
  if (!settings_.WriteAll(state_.MainSettingsPath, main_settings)) {
    host_.ShowMessage(first_message);
    return false;
  }
  // Files are written in order main, register, history, and the first failure stops the rest.
  if (!CreateRegisterFile()) return false;
  if (!tids_.FillTidHistory(state_.TidFilePath, TidHistory::kInitialEntry)) {
    host_.ShowMessage("Could Not Create TID INI File!");
    return false;
  }
  return true;
}

bool SettingsFileSet::CreateRegisterFile() {
  const std::string& path = state_.RegisterFilePath;
  // The register defaults are written first, so the first-start register values written next
  // replace them.
  if (registers_.WriteRegisterDefaults(path) && settings_.WriteAll(path, first_.registers)) {
    return true;
  }
  host_.ShowMessage("Could Not Create CTS INI File!");
  return false;
}

bool SettingsFileSet::CompleteFiles() {
  std::vector<std::string> created;
  if (!Present(SettingsStore::ForceIniExtension(state_.RegisterFilePath))) {
    if (!CreateRegisterFile()) return false;
    created.push_back(kRegisterFileName);
  }
  if (!Present(SettingsStore::ForceIniExtension(state_.TidFilePath))) {
    if (!tids_.FillTidHistory(state_.TidFilePath, TidHistory::kInitialEntry)) {
      host_.ShowMessage("Could Not Create TID INI File!");
      return false;
    }
    created.push_back(kTidFileName);
  }
  if (!created.empty()) {
    const bool one = created.size() == 1;
    // With both files recreated the message reads "<register> and <history> were missing and have
    // been created with their defaults."
    host_.ShowMessage(JoinNames(created) + (one ? " was" : " were") + " missing and " +
                      (one ? "has" : "have") + " been created with " + (one ? "its" : "their") +
                      " defaults.");
  }
  return true;
}

bool SettingsFileSet::KeepDamagedCopies(std::vector<std::string>& copies) {
  // One stamp is shared by all three copies, so a set's copies can be matched by name.
  const std::string stamp = ".damaged-" + TimeStamp();
  for (const std::string* path :
       {&state_.MainSettingsPath, &state_.RegisterFilePath, &state_.TidFilePath}) {
    const fs::path file = SettingsStore::ForceIniExtension(*path);
    std::error_code error;
    // A directory or a dangling link holds nothing to keep.
    if (!fs::is_regular_file(file, error)) continue;
    fs::path copy = file.string() + stamp;
    // A taken name gets "-2", "-3" and so on, so copy_file with no overwrite option finds the name
    // free.
    for (int n = 2; Present(copy.string()); ++n)
      copy = file.string() + stamp + "-" + std::to_string(n);
    if (!fs::copy_file(file, copy, fs::copy_options::none, error)) {
      host_.ShowMessage("Could not keep a copy of the damaged settings file " + file.string() +
                        " as " + copy.string() + "; nothing was replaced.");
      return false;
    }
    // Only the file name goes into the message, because each copy sits beside its original.
    copies.push_back(copy.filename().string());
  }
  return true;
}

}  // namespace ardvane

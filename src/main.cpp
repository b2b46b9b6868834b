// ardvane: the STS prepayment meter simulator, in its window or headless.

#include <QApplication>
#include <QCoreApplication>
#include <QLoggingCategory>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "platform/command_line.h"
#include "platform/fleet_program.h"
#include "platform/headless_program.h"
#include "ui/window_program.h"

namespace {

// The user's data folder for Ardvane: $XDG_DATA_HOME/Ardvane, ~/.local/share/Ardvane when
// XDG_DATA_HOME is not an absolute path. Made when missing; "" when it cannot be.
std::string UserDataFolder() {
  const char* data_home = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  std::filesystem::path base;
  if (data_home != nullptr && std::filesystem::path(data_home).is_absolute()) {
    base = data_home;
  } else if (home != nullptr && std::filesystem::path(home).is_absolute()) {
    base = std::filesystem::path(home) / ".local" / "share";
  } else {
    return "";
  }
  const std::filesystem::path folder = base / "Ardvane";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  return error ? "" : folder.string();
}

// A reason the options cannot run, or "" when they can.
std::string CheckPaths(const ardvane::ProgramOptions& options) {
  if (!options.workdir.empty() && !std::filesystem::is_directory(options.workdir)) {
    return "the working directory '" + options.workdir +
           (std::filesystem::exists(options.workdir) ? "' is a file, not a directory"
                                                     : "' does not exist");
  }
  if (!options.script.empty() && options.script != "-" && !std::ifstream(options.script)) {
    return "cannot read the script '" + options.script + "'";
  }
  return "";
}

// Without a display, or when no window is to be seen, Qt draws offscreen. A window that no
// one sees has no use for Qt's warnings about its platform (no runtime directory, no window
// manager hints), so they are not printed.
void ChoosePlatform(const ardvane::ProgramOptions& options) {
  const bool unseen = options.headless || !options.screenshot.empty();
  const bool no_display =
      qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
  if (unseen || (no_display && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLoggingCategory::setFilterRules(QStringLiteral("default.warning=false"));
  }
}

}  // namespace

int main(int argc, char** argv) {
  const ardvane::CommandLine command_line(std::vector<std::string>(argv + 1, argv + argc));
  if (!command_line.Ok()) {
    std::cerr << "ardvane: " << command_line.Error() << " (see ardvane --help)" << std::endl;
    return 2;
  }
  ardvane::ProgramOptions options = command_line.Options();
  if (options.help) {
    std::cout << ardvane::CommandLine::Usage();
    return 0;
  }
  if (options.list_controls) {
    std::cout << ardvane::CommandLine::ControlList() << std::flush;
    return 0;
  }
  if (options.version) {
    std::cout << "ardvane " ARDVANE_VERSION << std::endl;
    return 0;
  }
  if (options.user_data) {
    options.workdir = UserDataFolder();
    if (options.workdir.empty()) {
      std::cerr << "ardvane: the user's data folder cannot be made (XDG_DATA_HOME, HOME)"
                << std::endl;
      return 2;
    }
  }
  if (const std::string problem = CheckPaths(options); !problem.empty()) {
    std::cerr << "ardvane: " << problem << std::endl;
    return 2;
  }

  ChoosePlatform(options);
  if (options.headless) {
    QCoreApplication app(argc, argv);
    if (options.fleet > 0) return ardvane::FleetProgram(options, std::cerr).Run();
    return ardvane::HeadlessProgram(options).Run();
  }
  QApplication app(argc, argv);
  return ardvane::WindowProgram(options).Run();
}

// ardvane: the STS prepayment meter simulator, in its window or headless.

#include <QApplication>
#include <QCoreApplication>
#include <QLoggingCategory>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "platform/command_line.h"
#include "platform/fleet_program.h"
#include "platform/headless_program.h"
#include "ui/window_program.h"

namespace {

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
  const ardvane::ProgramOptions& options = command_line.Options();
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

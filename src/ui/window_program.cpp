#include "ui/window_program.h"

#include <QApplication>
#include <QMessageBox>
#include <iostream>
#include <optional>

#include "platform/meter_runtime.h"
#include "platform/program_services.h"
#include "platform/signal_watcher.h"
#include "ui/latin1.h"
#include "ui/main_window.h"
#include "ui/window_placement.h"
#include "ui/window_style.h"

namespace ardvane {

namespace {

void ShowDialog(MessageKind kind, const std::string& text) {
  QWidget* parent = QApplication::activeWindow();
  const QString title = QStringLiteral("Ardvane");
  if (kind == MessageKind::kError) {
    QMessageBox::warning(parent, title, ToQt(text));
  } else {
    QMessageBox::information(parent, title, ToQt(text));
  }
}

MessageSink Messages(const ProgramOptions& options) {
  if (!options.script.empty()) return LineMessageSink(std::cout);
  if (!options.screenshot.empty()) return LineMessageSink(std::cerr);
  return ShowDialog;
}

bool SaveScreenshot(MainWindow& window, const std::string& path, std::ostream& log) {
  // Let the layouts settle before the window is drawn.
  QApplication::processEvents();
  if (window.grab().save(QString::fromStdString(path), "PNG")) return true;
  log << "ardvane: cannot write the screenshot '" << path << "'" << std::endl;
  return false;
}

}  // namespace

int WindowProgram::Run() {
  ApplyWindowStyle(*qApp);
  // The installed desktop entry, so that the desktop shows the window under its name and icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("ardvane"));
  ProgramServices services(options_, std::cerr);
  MeterRuntime runtime(options_, Messages(options_), std::cerr);
  // Only a window the user works in keeps its place; scripts and pictures use the default.
  const bool scripted = !options_.script.empty();
  const bool interactive = !scripted && options_.screenshot.empty();
  // SIGINT and SIGTERM end it as closing it does, from before start-up on: the bytes queued
  // for the port go out, the control socket goes and the place is kept. Every event loop
  // ends, a dialog's too.
  bool stopped = false;
  std::optional<SignalWatcher> watcher;
  if (interactive) {
    watcher.emplace([&stopped] {
      stopped = true;
      QApplication::exit(0);
    });
  }
  if (int status = runtime.StartAlone(services); status != 0) return status;
  if (stopped) return 0;

  MainWindow window(runtime.GetMeter());
  QSettings settings(QStringLiteral("Ardvane"), QStringLiteral("ardvane"));
  // A window a script drives fits the screen too; a picture keeps the window's own size.
  if (interactive) {
    RestorePlacement(window, settings);
  } else if (options_.screenshot.empty()) {
    FitToScreen(window);
  }
  window.show();
  if (scripted) {
    if (int status = runtime.RunScript(); status != 0) return status;
  }
  if (!options_.screenshot.empty())
    return SaveScreenshot(window, options_.screenshot, runtime.Log()) ? 0 : 1;
  if (scripted) return 0;

  const int status = QApplication::exec();
  SavePlacement(window, settings);
  return status;
}

}  // namespace ardvane

/*
 * Runs the meter without a window. With a script, the meter starts alone, message boxes go to
 * stdout, and the script's exit status is returned. Otherwise message boxes go to stderr and the
 * Qt event loop serves until SIGINT or SIGTERM exits it with 0.
 */
#include "platform/headless_program.h"

#include <QCoreApplication>
#include <iostream>

#include "platform/meter_runtime.h"
#include "platform/program_services.h"
#include "platform/signal_watcher.h"

namespace ardvane {

int HeadlessProgram::Run() {
  ProgramServices services(options_, std::cerr);
  if (!options_.script.empty()) {
    MeterRuntime runtime(options_, LineMessageSink(std::cout), std::cerr);
    const int status = runtime.StartAlone(services);
    return status != 0 ? status : runtime.RunScript();
  }

  MeterRuntime runtime(options_, LineMessageSink(std::cerr), std::cerr);
  // Watching from before start-up, so that a signal during start-up ends the program too.
  bool stopped = false;
  SignalWatcher watcher([&stopped] {
    stopped = true;
    QCoreApplication::exit(0);
  });
  if (int status = runtime.StartAlone(services); status != 0) return status;
  // A signal caught during start-up called exit while no event loop was running, and that does
  // nothing, so this flag is what ends the program in that case.
  if (stopped) return 0;
  std::ostream& log = runtime.Log();
  if (!runtime.GetMeter().Ui().CommPortEnabled.Checked()) {
    log << "ardvane: \"Enable Comm Port\" is off, so the serial port stays closed; the "
           "script line \"check CommPortEnabled 1\" switches it on from the next start"
        << std::endl;
  }
  log << "ardvane: running headless; SIGINT or SIGTERM ends it" << std::endl;
  return QCoreApplication::exec();
}

}  // namespace ardvane

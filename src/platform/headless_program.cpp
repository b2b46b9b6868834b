#include "platform/headless_program.h"

#include <QCoreApplication>
#include <iostream>

#include "platform/meter_runtime.h"
#include "platform/signal_watcher.h"

namespace ardvane {

int HeadlessProgram::Run() {
  if (!options_.script.empty()) {
    MeterRuntime runtime(options_, LineMessageSink(std::cout));
    const int status = runtime.Start();
    return status != 0 ? status : runtime.RunScript();
  }

  MeterRuntime runtime(options_, LineMessageSink(std::cerr));
  // Watching from before start-up, so that a signal during start-up ends the program too.
  bool stopped = false;
  SignalWatcher watcher([&stopped] {
    stopped = true;
    QCoreApplication::exit(0);
  });
  if (int status = runtime.Start(); status != 0) return status;
  if (stopped) return 0;
  if (!runtime.GetMeter().Ui().CommPortEnabled.Checked()) {
    std::cerr << "ardvane: \"Enable Comm Port\" is off, so the serial port stays closed; the "
                 "script line \"check CommPortEnabled 1\" switches it on from the next start"
              << std::endl;
  }
  std::cerr << "ardvane: running headless; SIGINT or SIGTERM ends it" << std::endl;
  return QCoreApplication::exec();
}

}  // namespace ardvane

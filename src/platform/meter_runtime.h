#ifndef ARDVANE_PLATFORM_METER_RUNTIME_H_
#define ARDVANE_PLATFORM_METER_RUNTIME_H_

#include "meter/meter.h"
#include "platform/command_line.h"
#include "platform/message_sink.h"
#include "platform/qt_host.h"
#include "platform/work_dir_lock.h"

namespace ardvane {

// The meter on its Qt host as the command line sets it up: working directory, time, serial
// devices and where message boxes go. Shared by the window and the headless program. The
// port is closed when the runtime ends.
class MeterRuntime {
 public:
  MeterRuntime(const ProgramOptions& options, MessageSink messages);
  ~MeterRuntime();
  MeterRuntime(const MeterRuntime&) = delete;
  MeterRuntime& operator=(const MeterRuntime&) = delete;

  // Takes the working directory, then runs start-up; returns the exit status to end with
  // (1 when another meter holds the directory), or 0 to run on.
  int Start();

  // Runs the --script file: prints go to stdout, an invalid line's reason to stderr.
  // Returns the exit status: 0 when every line ran, 1 at an invalid line.
  int RunScript();

  Meter& GetMeter() { return meter_; }

 private:
  // A script's wait: the events and timers run for ms milliseconds.
  void Wait(int ms);
  // The stored port number (SETUP / Comport), 0 when it does not read.
  int StoredPort() const;

  ProgramOptions options_;
  WorkDirLock lock_;
  QtHost host_;
  Meter meter_;
};

}  // namespace ardvane

#endif  // ARDVANE_PLATFORM_METER_RUNTIME_H_

#ifndef ARDVANE_PLATFORM_METER_RUNTIME_H_
#define ARDVANE_PLATFORM_METER_RUNTIME_H_

#include <QObject>
#include <functional>
#include <iostream>
#include <memory>

#include "app/script_line_feed.h"
#include "meter/meter.h"
#include "platform/command_line.h"
#include "platform/control_server.h"
#include "platform/message_sink.h"
#include "platform/qt_host.h"
#include "platform/trace_output.h"
#include "platform/work_dir_lock.h"
#include "trace/trace_writer.h"

namespace ardvane {

// The meter on its Qt host as the command line sets it up: working directory, time, serial
// devices or the TCP listener, where message boxes go, the trace and the control socket.
// Shared by the window and the headless program. The port is closed when the runtime ends.
class MeterRuntime {
 public:
  // log takes the listener's lines and warnings.
  MeterRuntime(const ProgramOptions& options, MessageSink messages, std::ostream& log = std::cerr);
  ~MeterRuntime();
  MeterRuntime(const MeterRuntime&) = delete;
  MeterRuntime& operator=(const MeterRuntime&) = delete;

  // Takes the working directory, opens the trace, starts the meter and opens the control
  // socket; returns the exit status to end with (1 when another meter holds the directory or,
  // headless, a serial device named on the command line does not open; 2 when the trace or the
  // control socket cannot be opened), or 0 to run on.
  int Start(const FirstStartValues& first = {});

  // Runs the --script file, or standard input line by line as it arrives: prints go to
  // stdout, an invalid line's reason to stderr. Returns the exit status: 0 when every line
  // ran, 1 at an invalid line.
  int RunScript();

  // A runner of script lines in this meter whose prints write to out (each client of a
  // control socket has one). A line that waits, or whose handler waits with events running,
  // ends later without holding up the event loop.
  ScriptLineFeed::RunLineFunction LineRunner(std::ostream& out);

  Meter& GetMeter() { return meter_; }

 private:
  // A script's wait: the events and timers run for ms milliseconds.
  void Wait(int ms);
  // Runs the events until no handler of the meter waits.
  void Settle();
  // Calls resume once a fed line is over: its wait of ms (none when negative) is up and no
  // handler of the meter waits.
  void Continue(int ms, std::function<void()> resume);
  // The stored port number (SETUP / Comport), 0 when it does not read.
  int StoredPort() const;
  // Start-up was to open a device named on the command line and could not.
  bool NamedDeviceFailed();
  // The status bar shows the listener's address and whether a client is connected.
  void ShowListener(const TcpSerialPort& port);
  bool OpenTrace();

  ProgramOptions options_;
  std::ostream& log_;
  WorkDirLock lock_;
  QtHost host_;
  Meter meter_;
  TraceOutput trace_output_;
  std::unique_ptr<TraceWriter> trace_;
  std::unique_ptr<ControlServer> control_;
  // Owns the timers that end fed lines' waits, so none outlives the runtime.
  QObject continuations_;
};

}  // namespace ardvane

#endif  // ARDVANE_PLATFORM_METER_RUNTIME_H_

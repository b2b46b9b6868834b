#ifndef ARDVANE_PLATFORM_METER_RUNTIME_H_
#define ARDVANE_PLATFORM_METER_RUNTIME_H_

#include <QObject>
#include <functional>
#include <iostream>
#include <memory>

#include "app/script_line_feed.h"
#include "meter/meter.h"
#include "platform/command_line.h"
#include "platform/http_meter.h"
#include "platform/message_sink.h"
#include "platform/program_services.h"
#include "platform/qt_host.h"
#include "platform/qt_serial_port.h"
#include "platform/tcp_serial_port.h"
#include "platform/trace_attachment.h"
#include "platform/work_dir_lock.h"

namespace ardvane {

// The meter on its Qt host as the command line sets it up: working directory, time, serial
// devices or the TCP listener, where message boxes go. Shared by the window, the headless
// program and each meter of a fleet; the trace and the control socket are the program's
// (ProgramServices). The port is closed when the runtime ends.
class MeterRuntime {
 public:
  // log takes the program's lines: the listener's, warnings and errors.
  MeterRuntime(const ProgramOptions& options, MessageSink messages, std::ostream& log);
  ~MeterRuntime();
  MeterRuntime(const MeterRuntime&) = delete;
  MeterRuntime& operator=(const MeterRuntime&) = delete;

  // Takes the working directory, attaches the meter to the program's trace (number: its
  // number in a fleet, 0 alone) and starts the meter; returns the exit status to end with (1
  // when another meter holds the directory or, headless, a serial device named on the command
  // line does not open; 2 when the trace cannot be opened), or 0 to run on.
  int Start(ProgramServices& services, const FirstStartValues& first = {}, int number = 0);
  // Start of a lone meter: Start, then the control socket reaches this meter; 2 when it
  // cannot be opened.
  int StartAlone(ProgramServices& services);

  // Runs the --script file, or standard input line by line as it arrives: prints go to
  // stdout, an invalid line's reason to stderr. Returns the exit status: 0 when every line
  // ran, 1 at an invalid line.
  int RunScript();

  // A runner of script lines in this meter whose prints write to out (each client of a
  // control socket has one). A line that waits, or whose handler waits with events running,
  // ends later without holding up the event loop.
  ScriptLineFeed::RunLineFunction LineRunner(std::ostream& out);

  // Calls done once the handlers the caller started are over, as a fed line's end waits for
  // them: at once on simulated time, which runs as far as they need; on real time once no
  // handler of the meter waits, from an event of its own.
  void WhenHandlersEnd(std::function<void()> done) { Continue(-1, std::move(done)); }

  // The working directory, and where the link is served: the listener's HOST:PORT or the
  // serial device of the stored port.
  std::string WorkDirectory() const;
  std::string LinkAddress();

  Meter& GetMeter() { return meter_; }
  // Where the program's lines go.
  std::ostream& Log() { return log_; }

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
  // The port the options ask for: the TCP listener or the serial devices.
  std::unique_ptr<SerialPort> MakePort();
  // The listener takes what it needs of the meter.
  void WireListener(TcpSerialPort& port);
  // The status bar shows the listener's address and whether a client is connected.
  void ShowListener(const TcpSerialPort& port);

  ProgramOptions options_;
  std::ostream& log_;
  WorkDirLock lock_;
  // Set when the port is the TCP listener.
  TcpSerialPort* listener_ = nullptr;
  QtSerialPort* serial_port_ = nullptr;
  std::unique_ptr<SerialPort> port_;
  QtHost host_;
  Meter meter_;
  std::unique_ptr<TraceAttachment> trace_;
  std::unique_ptr<HttpMeter> http_;
  // Owns the timers that end fed lines' waits, so none outlives the runtime.
  QObject continuations_;
};

}  // namespace ardvane

#endif  // ARDVANE_PLATFORM_METER_RUNTIME_H_

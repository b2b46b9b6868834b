/*
 * Puts one meter together with its host and serial link, and runs it in one of several ways. The
 * link is a TCP listener when --listen is set and a Qt serial port otherwise; it is made first,
 * and the host and meter are built over it. Start takes the work-directory lock, attaches trace
 * and HTTP, and starts the meter. StartAlone adds a control channel, and RunScript runs a script
 * from a file or from standard input. Continue, Settle and Wait decide how the next script line
 * waits for timers and handlers, on virtual or real time.
 */
#include "platform/meter_runtime.h"

#include <QTimer>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/script_runner.h"
#include "platform/live_script.h"

namespace ardvane {

namespace {

std::string WorkingDirectory(const ProgramOptions& options) {
  return options.workdir.empty() ? std::filesystem::current_path().string() : options.workdir;
}

PortMap MakePortMap(const ProgramOptions& options) {
  PortMap ports;
  for (const auto& [number, path] : options.ports) ports.Map(number, path);
  return ports;
}

}  // namespace

// host_ is given *port_, so the port has to exist first. MakePort also sets listener_ or
// serial_port_, which the body reads.
MeterRuntime::MeterRuntime(const ProgramOptions& options, MessageSink messages, std::ostream& log)
    : options_(options),
      log_(log),
      port_(MakePort()),
      host_(options.virtual_time ? TimeMode::kVirtual : TimeMode::kReal, std::move(messages),
            *port_),
      meter_(host_, WorkingDirectory(options)) {
  if (listener_) WireListener(*listener_);
  if (options_.headless) {
    host_.SetLineWatcher([this](const LineChange& change) {
      if (IsDeviceChange(change)) log_ << "ardvane: " << DescribeLineChange(change) << std::endl;
    });
  }
}

// HTTP is dropped first, so no request is served while the form closes, and the trace is dropped
// only after FormClose.
MeterRuntime::~MeterRuntime() {
  http_.reset();
  meter_.FormClose();
  trace_.reset();
}

// Returns 1 when the lock is refused or a named device fails, 2 when trace or HTTP cannot attach,
// and otherwise the meter's own start status.
int MeterRuntime::Start(ProgramServices& services, const FirstStartValues& first, int number) {
  if (const std::string refused = lock_.Acquire(WorkingDirectory(options_)); !refused.empty()) {
    host_.ShowError(refused);
    return 1;
  }
  const auto show = [this](const std::string& text) {
    meter_.Ui().StatusBar1.SetPanel(StatusBarControl::kActivityPanel, text);
  };
  if (!services.AttachTrace(meter_.Monitor(), number, &trace_, show)) return 2;
  if (!services.AttachHttp(*this, number, &http_)) return 2;
  if (const int status = meter_.Start(first); status != 0) return status;
  // A device failure is fatal only when headless.
  if (options_.headless && NamedDeviceFailed()) {
    log_ << "ardvane: cannot open the serial device " << host_.Port().LastError() << std::endl;
    return 1;
  }
  if (options_.page) meter_.Ui().Pages.Show(*options_.page);
  if (listener_ && !listener_->IsOpen()) {
    log_ << "ardvane: nothing listens: \"Enable Comm Port\" was off at start-up" << std::endl;
  }
  return 0;
}

int MeterRuntime::StartAlone(ProgramServices& services) {
  if (const int status = Start(services); status != 0) return status;
  return services.OpenControl([this](std::ostream& out) { return LineRunner(out); }) ? 0 : 2;
}

ScriptLineFeed::RunLineFunction MeterRuntime::LineRunner(std::ostream& out) {
  // A wait line only notes its time here: the feed waits for it without blocking.
  auto wait_ms = std::make_shared<int>(-1);
  auto runner =
      std::make_shared<ScriptRunner>(meter_.Ui(), out, [wait_ms](int ms) { *wait_ms = ms; });
  return [this, runner, wait_ms](const std::string& line) {
    *wait_ms = -1;
    ScriptLineFeed::LineRun run{runner->RunLine(line)};
    const int ms = *wait_ms;
    // A line needs an after step when it asked for a wait or left event handlers busy. A 500 ms
    // wait sets ms to 500, so the next line resumes through Continue(500, resume).
    if (ms >= 0 || meter_.Events().Busy()) {
      run.after = [this, ms](std::function<void()> resume) { Continue(ms, std::move(resume)); };
    }
    return run;
  };
}

int MeterRuntime::RunScript() {
  // "-" means standard input, with lines run as they arrive.
  if (options_.script == "-") return LiveScript(LineRunner(std::cout), log_).Run();
  std::ifstream file(options_.script);
  if (!file) {
    log_ << "ardvane: cannot read the script '" << options_.script << "'" << std::endl;
    return 1;
  }
  ScriptRunner runner(meter_.Ui(), std::cout, [this](int ms) { Wait(ms); });
  // Each line's handlers end before the next line runs, a display test's waits included.
  if (runner.Run(file, [this] { Settle(); })) return 0;
  // On failure the runner's error text goes to the log and the status is 1.
  log_ << runner.Error() << std::endl;
  return 1;
}

// Spins the host's event processing until no handler runs. On real time this blocks the caller for
// that long.
void MeterRuntime::Settle() {
  while (meter_.Events().Busy()) host_.ProcessEvents();
}

// On virtual time, Continue waits, settles and resumes before it returns. On real time it returns
// at once and resumes later from the event loop.
void MeterRuntime::Continue(int ms, std::function<void()> resume) {
  if (options_.virtual_time) {
    // Simulated time passes only here, at once.
    if (ms >= 0) Wait(ms);
    Settle();
    resume();
    return;
  }
  // With ms 0 on real time no timer is set; the code goes straight to waiting for idle handlers.
  if (ms > 0) {
    // The timer is tied to continuations_, so its callback is dropped if that object is destroyed
    // first. It re-enters with -1 to wait for idle handlers.
    QTimer::singleShot(ms, Qt::PreciseTimer, &continuations_,
                       [this, resume = std::move(resume)] { Continue(-1, resume); });
    return;
  }
  // The handlers end inside a tick of their own: the next line runs after it, as an event of
  // its own.
  meter_.Events().WhenIdle(
      [this, resume = std::move(resume)] { QTimer::singleShot(0, &continuations_, resume); });
}

void MeterRuntime::Wait(int ms) {
  // On simulated time a wait may pass days: the settings files are saved once, at its end (or
  // before a byte goes out), not at every tick.
  SettingsStore& settings = meter_.Settings();
  // HoldSaves and ReleaseSaves bracket the host wait so the saves come together at its end.
  if (options_.virtual_time) settings.HoldSaves();
  host_.Wait(ms);
  if (options_.virtual_time) settings.ReleaseSaves();
}

std::unique_ptr<SerialPort> MeterRuntime::MakePort() {
  auto bytes = [this](std::string_view received) { host_.Received(received); };
  auto line = [this](const LineChange& change) { host_.LineChanged(change); };
  // Exactly one of listener_ and serial_port_ is set, and LinkAddress depends on that.
  if (options_.listen) {
    auto port = std::make_unique<TcpSerialPort>(*options_.listen, bytes, line, log_);
    listener_ = port.get();
    return port;
  }
  auto port = std::make_unique<QtSerialPort>(MakePortMap(options_), bytes, line);
  serial_port_ = port.get();
  if (!options_.serial_device.empty()) {
    // The stored port number is read through a callback when it is needed, not here.
    port->Map().SetSerialDevice(options_.serial_device, [this] { return StoredPort(); });
  }
  return port;
}

// Gives the listener the stored port, a status-bar update on each state change, and a way to see
// whether meter handlers are busy and to wait until they are idle.
void MeterRuntime::WireListener(TcpSerialPort& port) {
  port.SetStoredPort([this] { return StoredPort(); });
  port.SetStateHandler([this, &port] { ShowListener(port); });
  port.SetHandlerWatch(
      [this] { return meter_.Events().Busy(); },
      [this](std::function<void()> done) { meter_.Events().WhenIdle(std::move(done)); });
}

void MeterRuntime::ShowListener(const TcpSerialPort& port) {
  StatusBarControl& status_bar = meter_.Ui().StatusBar1;
  status_bar.SetPanel(StatusBarControl::kAddressPanel, port.Address());
  status_bar.SetPanel(StatusBarControl::kConnectionPanel,
                      port.ClientConnected() ? " Connected " : " Not Connected ");
}

bool MeterRuntime::NamedDeviceFailed() {
  // Only a failure on an explicitly mapped port, with the comm port enabled, counts as a named
  // device failure.
  return serial_port_ && meter_.Ui().CommPortEnabled.Checked() && !serial_port_->IsOpen() &&
         serial_port_->Map().IsExplicit(StoredPort());
}

std::string MeterRuntime::WorkDirectory() const {
  // Example: a workdir of "./run/../m1" becomes "<current path>/m1".
  return std::filesystem::absolute(WorkingDirectory(options_)).lexically_normal().string();
}

std::string MeterRuntime::LinkAddress() {
  if (listener_) return listener_->Address();
  return serial_port_->Map().DevicePath(StoredPort());
}

int MeterRuntime::StoredPort() const {
  // Example: "3" gives 3, while "3a", "" and an out-of-range number give 0. from_chars accepts a
  // minus sign, so "-2" gives -2.
  const std::string text = meter_.ReadMain("SETUP", "Comport");
  int number = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
  return ec == std::errc() && ptr == text.data() + text.size() ? number : 0;
}

}  // namespace ardvane

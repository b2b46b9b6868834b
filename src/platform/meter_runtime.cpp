#include "platform/meter_runtime.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/script_runner.h"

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

MeterRuntime::MeterRuntime(const ProgramOptions& options, MessageSink messages)
    : options_(options),
      host_(options.virtual_time ? TimeMode::kVirtual : TimeMode::kReal, std::move(messages),
            MakePortMap(options)),
      meter_(host_, WorkingDirectory(options)) {
  if (!options_.serial_device.empty()) {
    host_.Ports().SetSerialDevice(options_.serial_device, [this] { return StoredPort(); });
  }
}

MeterRuntime::~MeterRuntime() { meter_.FormClose(); }

int MeterRuntime::Start() {
  if (const std::string refused = lock_.Acquire(WorkingDirectory(options_)); !refused.empty()) {
    host_.ShowError(refused);
    return 1;
  }
  const int status = meter_.Start();
  if (status == 0 && options_.page) meter_.Ui().Pages.Show(*options_.page);
  return status;
}

int MeterRuntime::RunScript() {
  std::ifstream file;
  std::istream* script = &std::cin;
  if (options_.script != "-") {
    file.open(options_.script);
    if (!file) {
      std::cerr << "ardvane: cannot read the script '" << options_.script << "'" << std::endl;
      return 1;
    }
    script = &file;
  }
  ScriptRunner runner(meter_.Ui(), std::cout, [this](int ms) { Wait(ms); });
  if (runner.Run(*script)) return 0;
  std::cerr << runner.Error() << std::endl;
  return 1;
}

void MeterRuntime::Wait(int ms) {
  // On simulated time a wait may pass days: the settings files are saved once, at its end (or
  // before a byte goes out), not at every tick.
  SettingsStore& settings = meter_.Settings();
  if (options_.virtual_time) settings.HoldSaves();
  host_.Wait(ms);
  if (options_.virtual_time) settings.ReleaseSaves();
}

int MeterRuntime::StoredPort() const {
  const std::string text = meter_.ReadMain("SETUP", "Comport");
  int number = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
  return ec == std::errc() && ptr == text.data() + text.size() ? number : 0;
}

}  // namespace ardvane

#include "platform/command_line.h"

#include <QHostAddress>
#include <cctype>

#include "core/text_numbers.h"
#include "platform/port_map.h"

namespace ardvane {

namespace {

bool EndsWithPng(const std::string& path) {
  if (path.size() < 4) return false;
  std::string suffix = path.substr(path.size() - 4);
  for (char& c : suffix) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return suffix == ".png";
}

}  // namespace

CommandLine::CommandLine(const std::vector<std::string>& args) {
  if (Read(args)) Check();
}

std::string CommandLine::Usage() {
  return R"(Usage: ardvane [OPTION]...
Simulates an STS prepayment meter (IEC 62055-41) on a test bench: tokens on the keypad or the
token box, a test system on the serial port, the state kept in three settings files
(ardv2.INI, ardv2_cts_defaults.INI, ardv2_TID_file.INI) in the working directory.

Options:
  --workdir DIR          keep the settings files in DIR (default: the current directory)
  --headless             run the meter without a window until SIGINT or SIGTERM;
                         message boxes become lines on stderr
  --virtual-time         with --headless: run the timers on a simulated clock, so that a
                         script's wait advances it at once
  --script FILE          run the actions of FILE (- for standard input, each line as it
                         arrives), in the window or headless, then exit; message boxes
                         become lines on stdout; an invalid line ends the run with
                         "line N: reason" on stderr, status 1
  --screenshot FILE.png  save a picture of the window after start-up (and after the script)
                         and exit
  --serial-device PATH   use the device PATH for the stored port number (SETUP / Comport)
  --port N=PATH          use the device PATH for port COMN, N from 1 to 99 (repeatable)
  --page NAME            show the page NAME after start-up: StartupTab (the meter panel),
                         MeterSettingsTab, HomeTab or TrafficTab; with --screenshot, a picture
                         of it
  --listen [HOST:]PORT   serve the link on TCP instead of a serial device, one client at a
                         time; HOST is 127.0.0.1 unless given, PORT 0 picks a free port
                         (printed on stderr as "listening on HOST:PORT")
  --trace FILE           write every link event and token as JSON Lines to FILE, a regular
                         file, never a symbolic link (- for stderr)
  --control PATH         take script lines from clients of the Unix-domain socket PATH
                         (mode 0600); each line is answered "ok" or "error: line N: reason"
  --fleet N              with --headless and --listen HOST:PORT: run N meters in one
                         process, meter I in DIR/meter-000I serving port PORT+I-1; lines
                         for --control start with "meter I "
  --http [HOST:]PORT     serve a JSON API over HTTP: /meters/N for meter N (1 alone);
                         HOST is 127.0.0.1 unless given, PORT 0 picks a free port (printed
                         on stderr as "http listening on HOST:PORT")
  --http-token FILE      requests must carry "Authorization: Bearer TOKEN", TOKEN being the
                         first line of FILE; needed when --http is not on a loopback address
  --help                 show this help and exit
  --version              show the version and exit

Serial ports: COMn is /dev/ttyS(n-1) unless --port or --serial-device says otherwise, for
example --port 3=/dev/ttyUSB0 or --serial-device /dev/pts/4 (a pseudo-terminal from socat).

Script actions, one per line; blank lines and lines starting with # are skipped:
  click NAME             click a button or keypad key, or toggle a switch
  check NAME 0|1         switch a switch off or on
  select NAME INDEX      select entry INDEX (from 0; -1 selects nothing)
  tick NAME INDEX 0|1    untick or tick an item of a check list, as the user
  set NAME TEXT          put TEXT (the rest of the line) into a field; no rule runs
  leave NAME             the focus leaves the field: its rule runs
  return NAME            a carriage return typed in the field
  page NAME              show StartupTab, MeterSettingsTab, HomeTab or TrafficTab
  wait MS                let the events and timers run for MS milliseconds
  print NAME             print NAME=VALUE
  shown NAME             print NAME=1 when the control is shown, NAME=0 when hidden

Exit status: 0 done, 1 a settings file could not be created or a script line is invalid,
2 bad command line.
)";
}

bool CommandLine::Read(const std::vector<std::string>& args) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::string value;
    bool has_value = false;
    if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
      has_value = true;
    }
    const bool takes_value = name == "--workdir" || name == "--screenshot" || name == "--script" ||
                             name == "--serial-device" || name == "--port" || name == "--page" ||
                             name == "--trace" || name == "--listen" || name == "--control" ||
                             name == "--fleet" || name == "--http" || name == "--http-token";
    if (takes_value && !has_value) {
      if (i + 1 >= args.size()) return Fail("option '" + name + "' needs a value");
      value = args[++i];
    } else if (!takes_value && has_value) {
      return Fail("option '" + name + "' takes no value");
    }
    if (takes_value && value.empty()) return Fail("option '" + name + "' needs a value");

    if (name == "--workdir") {
      options_.workdir = value;
    } else if (name == "--screenshot") {
      options_.screenshot = value;
    } else if (name == "--script") {
      options_.script = value;
    } else if (name == "--serial-device") {
      options_.serial_device = value;
    } else if (name == "--port") {
      if (!ReadPort(value)) return false;
    } else if (name == "--page") {
      if (!ReadPage(value)) return false;
    } else if (name == "--trace") {
      options_.trace = value;
    } else if (name == "--listen") {
      if (!ReadAddress(name, value, &options_.listen)) return false;
    } else if (name == "--control") {
      options_.control = value;
    } else if (name == "--fleet") {
      if (!ReadFleet(value)) return false;
    } else if (name == "--http") {
      if (!ReadAddress(name, value, &options_.http)) return false;
    } else if (name == "--http-token") {
      options_.http_token = value;
    } else if (name == "--headless") {
      options_.headless = true;
    } else if (name == "--virtual-time") {
      options_.virtual_time = true;
    } else if (name == "--help" || name == "-h") {
      options_.help = true;
    } else if (name == "--version") {
      options_.version = true;
    } else if (name.rfind("-", 0) == 0) {
      return Fail("unknown option '" + name + "'");
    } else {
      return Fail("unexpected argument '" + name + "'");
    }
  }
  return true;
}

bool CommandLine::ReadPort(const std::string& value) {
  const std::string bad = "--port wants N=PATH with N from 1 to 99, not '" + value + "'";
  const auto eq = value.find('=');
  if (eq == std::string::npos || eq == 0 || eq > 2 || eq + 1 == value.size()) return Fail(bad);
  int number = 0;
  for (std::size_t i = 0; i < eq; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(value[i]))) return Fail(bad);
    number = number * 10 + (value[i] - '0');
  }
  if (number < PortMap::kFirstPort || number > PortMap::kLastPort) return Fail(bad);
  options_.ports[number] = value.substr(eq + 1);
  return true;
}

bool CommandLine::ReadPage(const std::string& value) {
  for (Page page : {Page::kMeterPanel, Page::kMeterSettings, Page::kHome, Page::kTraffic}) {
    if (PageControl::PageName(page) == value) {
      options_.page = page;
      return true;
    }
  }
  return Fail("--page wants StartupTab, MeterSettingsTab, HomeTab or TrafficTab, not '" + value +
              "'");
}

bool CommandLine::ReadAddress(const std::string& name, const std::string& value,
                              std::optional<ListenAddress>* into) {
  const std::string bad = name +
                          " wants [HOST:]PORT with an IP address and a port from 0 to 65535, "
                          "not '" +
                          value + "'";
  ListenAddress address;
  std::string port = value;
  if (const auto colon = value.rfind(':'); colon != std::string::npos) {
    std::string host = value.substr(0, colon);
    port = value.substr(colon + 1);
    // An IPv6 address is written in brackets before its port.
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
      host = host.substr(1, host.size() - 2);
    }
    if (host == "localhost") host = "127.0.0.1";
    QHostAddress parsed;
    if (!parsed.setAddress(QString::fromStdString(host))) return Fail(bad);
    address.host = parsed.toString().toStdString();
  }
  if (port.empty() || port.size() > 5) return Fail(bad);
  for (char c : port) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return Fail(bad);
    address.port = address.port * 10 + (c - '0');
  }
  if (address.port > 65535) return Fail(bad);
  *into = address;
  return true;
}

bool CommandLine::ReadFleet(const std::string& value) {
  const std::optional<std::int32_t> count = ParseDecimal(value);
  if (!count || *count < 1 || *count > kMaxFleet || value.front() == '+') {
    return Fail("--fleet wants a number of meters from 1 to " + std::to_string(kMaxFleet) +
                ", not '" + value + "'");
  }
  options_.fleet = *count;
  return true;
}

bool CommandLine::Check() {
  if (options_.virtual_time && !options_.headless) return Fail("--virtual-time needs --headless");
  if (options_.listen && (!options_.serial_device.empty() || !options_.ports.empty())) {
    return Fail(
        "--listen serves the link itself and cannot be used with --serial-device or --port");
  }
  if (options_.fleet > 0) {
    if (!options_.headless || !options_.listen) {
      return Fail("--fleet runs headless meters on TCP: it needs --headless and --listen");
    }
    if (options_.virtual_time || !options_.script.empty()) {
      return Fail(
          "--fleet runs on real time without a script: drive its meters through "
          "--control");
    }
    if (options_.listen->port > 0 && options_.listen->port + options_.fleet - 1 > 65535) {
      return Fail("--fleet " + std::to_string(options_.fleet) + " from port " +
                  std::to_string(options_.listen->port) + " runs past port 65535");
    }
  }
  if (!options_.screenshot.empty() && options_.headless) {
    return Fail("--screenshot draws the window and cannot be used with --headless");
  }
  if (!options_.screenshot.empty() && !EndsWithPng(options_.screenshot)) {
    return Fail("--screenshot wants a .png file, not '" + options_.screenshot + "'");
  }
  return CheckHttp();
}

bool CommandLine::CheckHttp() {
  if (!options_.http_token.empty() && !options_.http) return Fail("--http-token needs --http");
  if (options_.http && options_.http_token.empty() &&
      !QHostAddress(QString::fromStdString(options_.http->host)).isLoopback()) {
    return Fail("--http on " + options_.http->host +
                ", which other machines can reach, needs --http-token FILE");
  }
  return true;
}

bool CommandLine::Fail(std::string error) {
  error_ = std::move(error);
  return false;
}

}  // namespace ardvane

/*
 * Builds the command-line option table. Each entry pairs a name, a value placeholder and help text
 * with a parser that checks one value and stores it in ProgramOptions. A parser returns "" when it
 * accepts the value, or otherwise the message to report. TakeText, TakeSwitch and TakeAddress take
 * the member as a pointer-to-member template argument, so one body serves every option of that
 * kind. Rules that involve more than one option are left to CommandLine.
 */
#include "platform/program_option_table.h"

#include <cctype>
#include <string>

#include "core/page_control.h"
#include "core/text_numbers.h"
#include "platform/listen_address.h"
#include "platform/port_map.h"

namespace ardvane {

namespace {

using Option = CommandOption<ProgramOptions>;

// A value kept as given; what it names is checked where it is used.
template <std::string ProgramOptions::*kMember>
std::string TakeText(const Option&, const std::string& value, ProgramOptions& options) {
  // A repeated option keeps only its last value.
  options.*kMember = value;
  return "";
}

// The value is ignored, so giving a switch twice is the same as giving it once.
template <bool ProgramOptions::*kMember>
std::string TakeSwitch(const Option&, const std::string&, ProgramOptions& options) {
  options.*kMember = true;
  return "";
}

// N=PATH, N a port number of one or two digits.
std::string TakePort(const Option&, const std::string& value, ProgramOptions& options) {
  // The message is built first so that every rejection below quotes the whole value.
  const std::string bad = "--port wants N=PATH with N from 1 to 99, not '" + value + "'";
  const auto eq = value.find('=');
  // Rejects a value with no '=', an empty number (eq 0), more than two digits (eq > 2) and an
  // empty path. For example, "3=/dev/pts/4" has eq 1 and passes, while "100=/x" has eq 3 and
  // fails.
  if (eq == std::string::npos || eq == 0 || eq > 2 || eq + 1 == value.size()) return bad;
  int number = 0;
  for (std::size_t i = 0; i < eq; ++i) {
    // The cast to unsigned char keeps a negative char out of std::isdigit, which is undefined
    // behaviour for negative values.
    if (!std::isdigit(static_cast<unsigned char>(value[i]))) return bad;
    number = number * 10 + (value[i] - '0');
  }
  // With at most two digits, only 0 and 00 can fall outside 1 to 99.
  if (number < PortMap::kFirstPort || number > PortMap::kLastPort) return bad;
  // A repeated N replaces the earlier path for that port.
  options.ports[number] = value.substr(eq + 1);
  return "";
}

std::string TakePage(const Option&, const std::string& value, ProgramOptions& options) {
  // The value is compared with PageControl's name for each of these four pages, so the names in
  // the error below have to match them.
  for (Page page : {Page::kMeterPanel, Page::kMeterSettings, Page::kHome, Page::kTraffic}) {
    if (PageControl::PageName(page) == value) {
      options.page = page;
      return "";
    }
  }
  return "--page wants StartupTab, MeterSettingsTab, HomeTab or TrafficTab, not '" + value + "'";
}

// [HOST:]PORT of a socket the meter listens on.
template <std::optional<ListenAddress> ProgramOptions::*kMember>
std::string TakeAddress(const Option& option, const std::string& value, ProgramOptions& options) {
  // A value that does not parse leaves the member without an address, which clears any valid
  // address given earlier.
  options.*kMember = ParseListenAddress(value);
  if (options.*kMember) return "";
  // option.name lets the same parser report errors for both --listen and --http.
  return std::string(option.name) +
         " wants [HOST:]PORT with an IP address and a port from 0 to 65535, not '" + value + "'";
}

std::string TakeFleet(const Option&, const std::string& value, ProgramOptions& options) {
  const std::optional<std::int32_t> count = ParseDecimal(value);
  // A leading '+' is rejected even when ParseDecimal accepts it. For example, "0", "+3" and counts
  // above kMaxFleet all fail.
  if (!count || *count < 1 || *count > CommandLine::kMaxFleet || value.front() == '+') {
    return "--fleet wants a number of meters from 1 to " + std::to_string(CommandLine::kMaxFleet) +
           ", not '" + value + "'";
  }
  options.fleet = *count;
  return "";
}

// Entries appear here in the order --help lists them.
const Option kOptions[] = {
    {"--workdir", "DIR", "keep the settings files in DIR (default: the current directory)",
     TakeText<&ProgramOptions::workdir>},
    {"--user-data", "",
     "keep the settings files in the user's data folder,\n"
     "$XDG_DATA_HOME/Ardvane (made when missing); the desktop menu starts\n"
     "the window so",
     TakeSwitch<&ProgramOptions::user_data>},
    {"--headless", "",
     "run the meter without a window until SIGINT or SIGTERM;\n"
     "message boxes become lines on stderr",
     TakeSwitch<&ProgramOptions::headless>},
    {"--virtual-time", "",
     "with --headless: run the timers on a simulated clock, so that a\n"
     "script's wait advances it at once",
     TakeSwitch<&ProgramOptions::virtual_time>},
    {"--script", "FILE",
     "run the actions of FILE (- for standard input, each line as it\n"
     "arrives), in the window or headless, then exit; message boxes\n"
     "become lines on stdout; an invalid line ends the run with\n"
     "\"line N: reason\" on stderr, status 1",
     TakeText<&ProgramOptions::script>},
    {"--screenshot", "FILE.png",
     "save a picture of the window after start-up (and after the script)\n"
     "and exit",
     TakeText<&ProgramOptions::screenshot>},
    {"--serial-device", "PATH", "use the device PATH for the stored port number (SETUP / Comport)",
     TakeText<&ProgramOptions::serial_device>},
    {"--port", "N=PATH", "use the device PATH for port COMN, N from 1 to 99 (repeatable)",
     TakePort},
    {"--page", "NAME",
     "show the page NAME after start-up: StartupTab (the meter panel),\n"
     "MeterSettingsTab, HomeTab or TrafficTab; with --screenshot, a picture\n"
     "of it",
     TakePage},
    {"--listen", "[HOST:]PORT",
     "serve the link on TCP instead of a serial device, one client at a\n"
     "time; HOST is 127.0.0.1 unless given, PORT 0 picks a free port\n"
     "(printed on stderr as \"listening on HOST:PORT\")",
     TakeAddress<&ProgramOptions::listen>},
    {"--trace", "FILE",
     "write every link event and token as JSON Lines to FILE, a regular\n"
     "file, never a symbolic link (- for stderr)",
     TakeText<&ProgramOptions::trace>},
    {"--control", "PATH",
     "take script lines from clients of the Unix-domain socket PATH\n"
     "(mode 0600); each line is answered \"ok\" or \"error: line N: reason\"",
     TakeText<&ProgramOptions::control>},
    {"--fleet", "N",
     "with --headless and --listen HOST:PORT: run N meters in one\n"
     "process, meter I in DIR/meter-000I serving port PORT+I-1; lines\n"
     "for --control start with \"meter I \"",
     TakeFleet},
    {"--http", "[HOST:]PORT",
     "serve a JSON API over HTTP: /meters/N for meter N (1 alone);\n"
     "HOST is 127.0.0.1 unless given, PORT 0 picks a free port (printed\n"
     "on stderr as \"http listening on HOST:PORT\")",
     TakeAddress<&ProgramOptions::http>},
    {"--http-token", "FILE",
     "requests must carry \"Authorization: Bearer TOKEN\", TOKEN being the\n"
     "first line of FILE; needed when --http is not on a loopback address",
     TakeText<&ProgramOptions::http_token>},
    {"--list-controls", "",
     "list every control a script or --control line names: its name, kind,\n"
     "script actions and caption, tab-separated, one a line; then exit",
     TakeSwitch<&ProgramOptions::list_controls>},
    {"--help", "", "show this help and exit", TakeSwitch<&ProgramOptions::help>, "-h"},
    {"--version", "", "show the version and exit", TakeSwitch<&ProgramOptions::version>},
};

}  // namespace

// The span views the static array, so it stays valid for the whole run.
std::span<const CommandOption<ProgramOptions>> ProgramOptionTable() { return kOptions; }

}  // namespace ardvane

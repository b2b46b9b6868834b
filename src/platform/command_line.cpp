/*
 * Turns the program's arguments into ProgramOptions and a one-line error. ReadArguments fills the
 * options from ProgramOptionTable and refuses every operand through TakeOperand. Check and then
 * CheckHttp test the rules between the options and stop at the first one broken. Fail keeps the
 * reason, so Ok() is true only when both the read and every rule passed. Usage and ControlList
 * build the --help and --list-controls texts from the same option table and control listing.
 */
#include "platform/command_line.h"

#include <QHostAddress>

#include <cctype>

#include "app/control_reference.h"
#include "core/option_help.h"
#include "core/read_arguments.h"
#include "platform/program_option_table.h"

namespace ardvane {

namespace {

// Compares the last four characters without regard to case, so "shot.PNG" passes. A path shorter
// than four characters, such as "png", cannot hold ".png" and fails.
bool EndsWithPng(const std::string& path) {
  if (path.size() < 4) return false;
  std::string suffix = path.substr(path.size() - 4);
  for (char& c : suffix) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return suffix == ".png";
}

// ardvane takes no operands.
std::string TakeOperand(const std::string& operand, ProgramOptions&) {
  // Any argument that is not an option comes here and becomes the error, so the first operand
  // fails the whole command line.
  return "unexpected argument '" + operand + "'";
}

}  // namespace

CommandLine::CommandLine(const std::vector<std::string>& args) {
  // The rules run only after a clean read, so the error reported is always the first one met:
  // reading errors before rule errors.
  error_ = ReadArguments(args, ProgramOptionTable(), options_, TakeOperand);
  if (Ok()) Check();
}

std::string CommandLine::Usage() {
  return R"(Usage: ardvane [OPTION]...
Simulates an STS prepayment meter (IEC 62055-41) on a test bench: tokens on the keypad or the
token box, a test system on the serial port, the state kept in three settings files
(ardv2.INI, ardv2_cts_defaults.INI, ardv2_TID_file.INI) in the working directory.

Options:
)" + OptionHelp(ProgramOptionTable()) +
         R"(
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

std::string CommandLine::ControlList() { return ControlListing(); }

bool CommandLine::Check() {
  if (options_.user_data && !options_.workdir.empty()) {
    return Fail("--user-data and --workdir name two working directories");
  }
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
    // With port 0 the members' ports are not offset, so no range is checked. Otherwise meter N
    // listens on port+N-1; for example, port 65530 with a fleet of 10 reaches 65539 and fails.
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
  // Reached only when every rule above holds, so the HTTP rules are checked last.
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
  // Returns false so that each rule can end Check with a single return Fail(...).
  error_ = std::move(error);
  return false;
}

}  // namespace ardvane

#ifndef ARDVANE_PLATFORM_COMMAND_LINE_H_
#define ARDVANE_PLATFORM_COMMAND_LINE_H_

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/page_control.h"
#include "platform/listen_address.h"

namespace ardvane {

// What the command line asks for.
struct ProgramOptions {
  std::string workdir;     // empty: the current directory
  bool user_data = false;  // the working directory is the user's data folder
  bool headless = false;
  bool virtual_time = false;
  std::string screenshot;     // PNG file to save the window to, then exit
  std::string script;         // script file, "-" for standard input
  std::string serial_device;  // device for the stored port number
  std::map<int, std::string> ports;
  std::optional<Page> page;             // page shown after start-up
  std::string trace;                    // JSON Lines trace file, "-" for stderr
  std::optional<ListenAddress> listen;  // serve the link on TCP instead of a serial device
  std::string control;                  // Unix-domain socket for script lines
  int fleet = 0;                        // meters of a fleet; 0 for a meter of its own
  std::optional<ListenAddress> http;    // serve the JSON API over HTTP
  std::string http_token;               // file holding the bearer token HTTP requests carry
  bool list_controls = false;           // list the controls a script names, then exit
  bool help = false;
  bool version = false;
};

// Reads the program's arguments against ProgramOptionTable, then checks the rules between
// the options. Options with a value take it as the next argument or after "=".
class CommandLine {
 public:
  // The largest fleet one process runs.
  static constexpr int kMaxFleet = 10000;

  // args: the arguments after the program name.
  explicit CommandLine(const std::vector<std::string>& args);

  // False when an argument is bad; Error() then says which, in one line.
  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }
  const ProgramOptions& Options() const { return options_; }

  // The --help text.
  static std::string Usage();
  // The --list-controls text: each control a line, "NAME\tKIND\tACTIONS\tCAPTION".
  static std::string ControlList();

 private:
  bool Check();
  // The rules of --http and --http-token.
  bool CheckHttp();
  bool Fail(std::string error);

  ProgramOptions options_;
  std::string error_;
};

}  // namespace ardvane

#endif  // ARDVANE_PLATFORM_COMMAND_LINE_H_

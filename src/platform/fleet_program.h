#ifndef ARDVANE_PLATFORM_FLEET_PROGRAM_H_
#define ARDVANE_PLATFORM_FLEET_PROGRAM_H_

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/script_line_feed.h"
#include "platform/command_line.h"
#include "platform/line_prefix_stream.h"
#include "platform/meter_runtime.h"
#include "platform/program_services.h"

namespace ardvane {

// --fleet N: N independent meters in one process and one event loop, each with its own host
// (timers, TCP port), its own work directory DIR/meter-0001 ... and its own decoder reference
// number; one meter's fault (a damaged file, a message, a file it cannot create) never stops
// the others. Runs until SIGINT or SIGTERM.
class FleetProgram {
 public:
  // The fleet's lines, and each meter's prefixed with "meter I ", go to log.
  FleetProgram(const ProgramOptions& options, std::ostream& log);
  FleetProgram(const FleetProgram&) = delete;
  FleetProgram& operator=(const FleetProgram&) = delete;
  ~FleetProgram();

  // Returns the exit status: 0 after a signal, 1 when the limit of open files is too low for
  // the fleet (nothing listens then) or no meter started, 2 when the trace or the control
  // socket cannot be opened.
  int Run();

  // Meter number's work directory in the fleet's directory, and its decoder reference number:
  // ten digits counting from 0000000000 for meter 1, and the Luhn check digit.
  static std::string MeterDirectoryName(int number);
  static std::string DecoderReferenceNumber(int number);

 private:
  struct Member {
    std::unique_ptr<LinePrefixStream> log;
    std::unique_ptr<MeterRuntime> runtime;
  };

  // Creates and starts meter number; false when it did not start (it is then left out).
  bool StartMember(int number, Member& member);
  // Runs one line of a control client: "meter I ACTION ...".
  ScriptLineFeed::LineRun RunLine(std::ostream& out,
                                  std::vector<ScriptLineFeed::RunLineFunction>& runners,
                                  const std::string& line);

  ProgramOptions options_;
  std::ostream& log_;
  ProgramServices services_;
  std::vector<Member> members_;
};

}  // namespace ardvane

#endif  // ARDVANE_PLATFORM_FLEET_PROGRAM_H_

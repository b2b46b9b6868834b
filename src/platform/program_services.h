#ifndef ARDVANE_PLATFORM_PROGRAM_SERVICES_H_
#define ARDVANE_PLATFORM_PROGRAM_SERVICES_H_

#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "platform/command_line.h"
#include "platform/control_server.h"
#include "platform/http_meter.h"
#include "platform/http_server.h"
#include "platform/trace_attachment.h"
#include "platform/trace_output.h"
#include "trace/link_monitor.h"

namespace ardvane {

class MeterRuntime;

// What a program serves its meters with, one meter or a fleet alike: the trace of --trace that
// every meter's link monitor writes to, the control socket of --control whose clients reach
// them, and the HTTP API of --http. A meter attaches to the trace and to the HTTP server and
// detaches as it ends; the control socket is removed when the services end.
class ProgramServices {
 public:
  // Serves what options ask for (--trace, --control, --http); messages go to log.
  ProgramServices(const ProgramOptions& options, std::ostream& log);
  ~ProgramServices();
  ProgramServices(const ProgramServices&) = delete;
  ProgramServices& operator=(const ProgramServices&) = delete;

  // Opens the trace, once; on_state hears when it stops and resumes. True when it is open or
  // there is none; false after a line on the log saying why.
  bool OpenTrace(TraceOutput::StateFunction on_state = {});
  // Attaches a meter (number in a fleet, 0 alone) to the trace, opening it first if need be:
  // *attachment holds it until the meter ends (nullptr without a trace). False as OpenTrace.
  bool AttachTrace(LinkMonitor& monitor, int number, std::unique_ptr<TraceAttachment>* attachment,
                   TraceOutput::StateFunction on_state = {});
  // Opens the control socket with a line runner per client. True when it listens or there is
  // none; false after a line on the log saying why.
  bool OpenControl(ControlConnection::RunnerFactory make_runner);
  // Closes the control socket: its clients go.
  void CloseControl() { control_.reset(); }

  // Starts the HTTP server, once. True when it listens or there is none; false after a line
  // on the log saying why (the token file does not read, the address cannot be bound).
  bool OpenHttp();
  // Lets the HTTP server reach a meter (number in a fleet, 0 alone, which is meter 1 there),
  // starting the server first if need be: *attachment holds it until the meter ends (nullptr
  // without --http). False as OpenHttp.
  bool AttachHttp(MeterRuntime& runtime, int number, std::unique_ptr<HttpMeter>* attachment);

 private:
  std::string trace_path_;
  std::string control_path_;
  std::optional<ListenAddress> http_address_;
  std::string http_token_path_;
  std::ostream& log_;
  std::unique_ptr<TraceOutput> trace_;
  std::unique_ptr<ControlServer> control_;
  std::unique_ptr<HttpServer> http_;
};

}  // namespace ardvane

#endif  // ARDVANE_PLATFORM_PROGRAM_SERVICES_H_

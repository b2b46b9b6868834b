/*
 * Keeps the services that every meter shares. The constructor copies the --trace, --control,
 * --http and --http-token settings, and each service is opened only when first asked for, so all
 * meters of a fleet share one trace output and one HTTP server. Each Open returns true when its
 * service is open or was not requested, and false after logging why.
 */
#include "platform/program_services.h"

#include <fstream>
#include <utility>

namespace ardvane {

namespace {

// The first line of a token file without its line end and the blanks around it; "" when the
// file does not read.
std::string ReadToken(const std::string& path) {
  std::ifstream file(path);
  std::string line;
  // A missing file, an empty file or a first line of only blanks all give "", which OpenHttp
  // treats as a failure.
  if (!file || !std::getline(file, line)) return "";
  const std::size_t first = line.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  // For example, "  abc\r" gives first 2 and last 4, so substr(2, 3) returns "abc".
  return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

ProgramServices::ProgramServices(const ProgramOptions& options, std::ostream& log)
    : trace_path_(options.trace),
      control_path_(options.control),
      http_address_(options.http),
      http_token_path_(options.http_token),
      log_(log) {}

ProgramServices::~ProgramServices() {
  // The clients go first: their lines reach the meters.
  CloseControl();
}

bool ProgramServices::OpenTrace(TraceOutput::StateFunction on_state) {
  // Once the trace is open, later calls return at once and their on_state is never used, so only
  // the first caller hears of state changes.
  if (trace_path_.empty() || trace_) return true;
  auto output = std::make_unique<TraceOutput>();
  if (!output->Open(trace_path_, log_, std::move(on_state))) return false;
  trace_ = std::move(output);
  return true;
}

bool ProgramServices::AttachTrace(LinkMonitor& monitor, int number,
                                  std::unique_ptr<TraceAttachment>* attachment,
                                  TraceOutput::StateFunction on_state) {
  // The reset comes first, so a failed or absent trace leaves *attachment null instead of holding
  // an earlier attachment.
  attachment->reset();
  if (!OpenTrace(std::move(on_state))) return false;
  if (trace_) *attachment = std::make_unique<TraceAttachment>(monitor, trace_->Log(), number);
  return true;
}

bool ProgramServices::OpenControl(ControlConnection::RunnerFactory make_runner) {
  if (control_path_.empty()) return true;
  control_ = std::make_unique<ControlServer>(std::move(make_runner), log_);
  if (control_->Listen(control_path_)) return true;
  log_ << "ardvane: " << control_->Error() << std::endl;
  // Drops the server that failed to listen, so control_ stays null.
  control_.reset();
  return false;
}

bool ProgramServices::OpenHttp() {
  // A server that already exists is reused, so the token file is read only once.
  if (!http_address_ || http_) return true;
  std::string token;
  if (!http_token_path_.empty()) {
    token = ReadToken(http_token_path_);
    if (token.empty()) {
      log_ << "ardvane: the HTTP token file '" << http_token_path_
           << "' does not read or holds no token on its first line" << std::endl;
      return false;
    }
  }
  auto server = std::make_unique<HttpServer>(token);
  if (!server->Listen(*http_address_)) {
    log_ << "ardvane: " << server->Error() << std::endl;
    return false;
  }
  log_ << "http listening on " << server->Address() << std::endl;
  http_ = std::move(server);
  return true;
}

bool ProgramServices::AttachHttp(MeterRuntime& runtime, int number,
                                 std::unique_ptr<HttpMeter>* attachment) {
  attachment->reset();
  if (!OpenHttp()) return false;
  // A lone meter (number 0) is served as meter 1.
  if (http_) *attachment = std::make_unique<HttpMeter>(*http_, runtime, number > 0 ? number : 1);
  return true;
}

}  // namespace ardvane

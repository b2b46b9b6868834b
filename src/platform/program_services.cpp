#include "platform/program_services.h"

#include <utility>

namespace ardvane {

ProgramServices::ProgramServices(std::string trace, std::string control, std::ostream& log)
    : trace_path_(std::move(trace)), control_path_(std::move(control)), log_(log) {}

ProgramServices::~ProgramServices() {
  // The clients go first: their lines reach the meters.
  CloseControl();
}

bool ProgramServices::OpenTrace(TraceOutput::StateFunction on_state) {
  if (trace_path_.empty() || trace_) return true;
  auto output = std::make_unique<TraceOutput>();
  if (!output->Open(trace_path_, log_, std::move(on_state))) return false;
  trace_ = std::move(output);
  return true;
}

bool ProgramServices::AttachTrace(LinkMonitor& monitor, int number,
                                  std::unique_ptr<TraceAttachment>* attachment,
                                  TraceOutput::StateFunction on_state) {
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
  control_.reset();
  return false;
}

}  // namespace ardvane

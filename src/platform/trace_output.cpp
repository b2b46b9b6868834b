#include "platform/trace_output.h"

#include <iostream>

namespace ardvane {

namespace {

constexpr int kFlushMs = 100;

}  // namespace

bool TraceOutput::Open(const std::string& name) {
  out_ = &std::cerr;
  if (name != "-") {
    file_.open(name, std::ios::out | std::ios::trunc);
    if (!file_) {
      std::cerr << "ardvane: cannot write the trace '" << name << "'" << std::endl;
      return false;
    }
    out_ = &file_;
  }
  QObject::connect(&flush_timer_, &QTimer::timeout, [this] { out_->flush(); });
  flush_timer_.start(kFlushMs);
  return true;
}

}  // namespace ardvane

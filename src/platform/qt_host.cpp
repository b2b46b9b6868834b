/*
 * Builds the timer backend, real or virtual, from the time mode. It forwards timer firings,
 * received bytes and line changes to the attached meter events, line changes also to the line
 * watcher, and messages and errors to the message sink.
 */
#include "platform/qt_host.h"

#include "platform/qt_timer_backend.h"
#include "platform/virtual_timer_backend.h"

namespace ardvane {

QtHost::QtHost(TimeMode time_mode, MessageSink messages, SerialPort& port)
    : messages_(std::move(messages)), port_(port) {
  // Firings that come before Attach, or while no events are attached, are dropped.
  auto fire = [this](TimerId id) {
    if (events_) events_->OnTimer(id);
  };
  if (time_mode == TimeMode::kVirtual) {
    time_ = std::make_unique<VirtualTimerBackend>(fire);
  } else {
    time_ = std::make_unique<QtTimerBackend>(fire);
  }
}

void QtHost::Received(std::string_view bytes) {
  if (events_) events_->OnSerialBytes(bytes);
}

void QtHost::LineChanged(const LineChange& change) {
  if (events_) events_->OnLineChange(change);
  if (line_watcher_) line_watcher_(change);
}

void QtHost::ShowMessage(const std::string& text) { messages_(MessageKind::kMessage, text); }

void QtHost::ShowError(const std::string& text) { messages_(MessageKind::kError, text); }

}  // namespace ardvane

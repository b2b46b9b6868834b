#ifndef ARDVANE_PLATFORM_QT_HOST_H_
#define ARDVANE_PLATFORM_QT_HOST_H_

#include <functional>
#include <memory>

#include "core/host.h"
#include "platform/listen_address.h"
#include "platform/message_sink.h"
#include "platform/timer_backend.h"

namespace ardvane {

// How the host keeps time.
enum class TimeMode { kReal, kVirtual };

// The host of the window and of the headless program: timers on Qt (or on a virtual
// clock), message boxes through a pluggable sink, and the serial port it is given (a
// QSerialPort or the TCP listener), whose bytes and line changes it hands to the meter.
class QtHost : public Host {
 public:
  QtHost(TimeMode time_mode, MessageSink messages, SerialPort& port);
  QtHost(const QtHost&) = delete;
  QtHost& operator=(const QtHost&) = delete;

  void Attach(HostEvents* events) override { events_ = events; }
  void StartTimer(TimerId id, int interval_ms) override { time_->Start(id, interval_ms); }
  void StopTimer(TimerId id) override { time_->Stop(id); }
  void ShowMessage(const std::string& text) override;
  void ShowError(const std::string& text) override;
  void ProcessEvents() override { time_->ProcessEvents(); }
  std::int64_t MonotonicMs() override { return time_->NowMs(); }
  SerialPort& Port() override { return port_; }

  // Lets the event loop and the timers run for ms milliseconds (a script's wait).
  void Wait(int ms) { time_->Wait(ms); }

  // What the port received, and a change of its other end: handed to the meter.
  void Received(std::string_view bytes);
  void LineChanged(const LineChange& change);

  // Hears of every change of the line's other end, after the meter.
  void SetLineWatcher(std::function<void(const LineChange&)> watcher) {
    line_watcher_ = std::move(watcher);
  }

 private:
  HostEvents* events_ = nullptr;
  std::function<void(const LineChange&)> line_watcher_;
  std::unique_ptr<TimerBackend> time_;
  MessageSink messages_;
  SerialPort& port_;
};

}  // namespace ardvane

#endif  // ARDVANE_PLATFORM_QT_HOST_H_

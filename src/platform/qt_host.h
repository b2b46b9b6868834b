#ifndef ARDVANE_PLATFORM_QT_HOST_H_
#define ARDVANE_PLATFORM_QT_HOST_H_

#include <functional>
#include <memory>

#include "core/host.h"
#include "platform/listen_address.h"
#include "platform/message_sink.h"
#include "platform/port_map.h"
#include "platform/qt_serial_port.h"
#include "platform/tcp_serial_port.h"
#include "platform/timer_backend.h"

namespace ardvane {

// How the host keeps time.
enum class TimeMode { kReal, kVirtual };

// The host of the window and of the headless program: timers on Qt (or on a virtual
// clock), message boxes through a pluggable sink, the serial port on QSerialPort.
class QtHost : public Host {
 public:
  QtHost(TimeMode time_mode, MessageSink messages, PortMap ports);
  QtHost(const QtHost&) = delete;
  QtHost& operator=(const QtHost&) = delete;

  void Attach(HostEvents* events) override { events_ = events; }
  void StartTimer(TimerId id, int interval_ms) override { time_->Start(id, interval_ms); }
  void StopTimer(TimerId id) override { time_->Stop(id); }
  void ShowMessage(const std::string& text) override;
  void ShowError(const std::string& text) override;
  void ProcessEvents() override { time_->ProcessEvents(); }
  std::int64_t MonotonicMs() override { return time_->NowMs(); }
  SerialPort& Port() override {
    if (tcp_port_) return *tcp_port_;
    return port_;
  }

  // Lets the event loop and the timers run for ms milliseconds (a script's wait).
  void Wait(int ms) { time_->Wait(ms); }

  PortMap& Ports() { return port_.Map(); }

  // From now on the port is a TCP listener at address instead of a serial device.
  TcpSerialPort& Listen(const ListenAddress& address, std::ostream& log);

  // Hears of every change of the line's other end, after the meter.
  void SetLineWatcher(std::function<void(const LineChange&)> watcher) {
    line_watcher_ = std::move(watcher);
  }

 private:
  // Bytes from the port, handed to the meter.
  void Received(std::string_view bytes);
  void LineChanged(const LineChange& change);

  HostEvents* events_ = nullptr;
  std::function<void(const LineChange&)> line_watcher_;
  std::unique_ptr<TimerBackend> time_;
  MessageSink messages_;
  QtSerialPort port_;
  std::unique_ptr<TcpSerialPort> tcp_port_;
};

}  // namespace ardvane

#endif  // ARDVANE_PLATFORM_QT_HOST_H_

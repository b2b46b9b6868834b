#ifndef ARDVANE_CORE_HOST_H_
#define ARDVANE_CORE_HOST_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "core/line_change.h"
#include "core/serial_port.h"
#include "core/timer_id.h"

namespace ardvane {

// What the meter receives from its host: timer ticks, serial bytes and changes of the line's
// other end, always on the one event thread.
class HostEvents {
 public:
  virtual ~HostEvents() = default;
  virtual void OnTimer(TimerId id) = 0;
  virtual void OnSerialBytes(std::string_view bytes) = 0;
  virtual void OnLineChange(const LineChange& change) = 0;
};

// Everything the core asks of the platform. The window, the headless program and the tests
// each provide one.
class Host {
 public:
  virtual ~Host() = default;

  // Where timer ticks and serial bytes go. Set once, before the first timer starts.
  virtual void Attach(HostEvents* events) = 0;

  // (Re)starts a periodic timer: the first tick comes interval_ms after this call.
  virtual void StartTimer(TimerId id, int interval_ms) = 0;
  virtual void StopTimer(TimerId id) = 0;

  // Modal message box with a fixed text, and the error box of a failed conversion.
  virtual void ShowMessage(const std::string& text) = 0;
  virtual void ShowError(const std::string& text) = 0;

  // Lets pending events run, waiting for at least one (a timer tick, a key, serial bytes).
  virtual void ProcessEvents() = 0;

  // Monotonic milliseconds, for the serial frame time-out.
  virtual std::int64_t MonotonicMs() = 0;

  virtual SerialPort& Port() = 0;
};

}  // namespace ardvane

#endif  // ARDVANE_CORE_HOST_H_

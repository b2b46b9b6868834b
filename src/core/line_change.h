#ifndef ARDVANE_CORE_LINE_CHANGE_H_
#define ARDVANE_CORE_LINE_CHANGE_H_

#include <string>

namespace ardvane {

// What happened to the other end of the serial line, as the port saw it.
struct LineChange {
  enum class Kind {
    // A client of the TCP link came.
    kConnected,
    // A client went, or the meter closed it (the reason says why).
    kClosed,
    // The device hung up (its peer closed, the adapter was unplugged): the port waits for it.
    kHungUp,
    // The device that hung up is open again.
    kReopened,
  };

  Kind kind = Kind::kConnected;
  // The client's HOST:PORT, or the device's path.
  std::string peer;
  // Why the meter closed a client; empty when the client left by itself.
  std::string reason;
};

// The kind as the trace names it: "connected", "closed", "hung-up", "reopened".
const char* LineChangeName(LineChange::Kind kind);

// True for a device that hung up or came back: a change a person is told of (the comms log,
// the headless program's standard error). Clients of the TCP link come and go in the trace.
bool IsDeviceChange(const LineChange& change);

// The change as one sentence for the comms log and the program's messages:
// "Serial device /dev/pts/4 hung up; it is opened again when it returns".
std::string DescribeLineChange(const LineChange& change);

}  // namespace ardvane

#endif  // ARDVANE_CORE_LINE_CHANGE_H_

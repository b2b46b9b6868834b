/*
 * Provides a fake serial port and host that tests drive directly. Timer firings, incoming bytes
 * and line changes go to the attached event sink and are dropped while none is attached.
 */
#include "support/fake_host.h"

namespace ardvane::testing {

bool FakeSerialPort::Open(int port_number, int port_baud) {
  // Attempts on ports not listed in existing are counted too; they fail and leave the port closed.
  ++opens;
  if (!Exists(port_number)) return false;
  open = true;
  number = port_number;
  baud = port_baud;
  return true;
}

void FakeHost::ProcessEvents() {
  clock.FireNext([this](TimerId id) {
    if (events_) events_->OnTimer(id);
  });
}

void FakeHost::Advance(std::int64_t ms) {
  clock.Advance(ms, [this](TimerId id) {
    if (events_) events_->OnTimer(id);
  });
}

void FakeHost::Receive(const std::string& bytes) {
  if (events_) events_->OnSerialBytes(bytes);
}

void FakeHost::ChangeLine(const LineChange& change) {
  if (events_) events_->OnLineChange(change);
}

}  // namespace ardvane::testing

#ifndef ARDVANE_TESTS_SUPPORT_FAKE_HOST_H_
#define ARDVANE_TESTS_SUPPORT_FAKE_HOST_H_

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/host.h"
#include "core/virtual_clock.h"

namespace ardvane::testing {

// An in-memory serial port: records what the meter sends and which ports exist.
class FakeSerialPort : public SerialPort {
 public:
  bool Exists(int port_number) override { return existing.count(port_number) > 0; }
  bool Open(int port_number, int port_baud) override;
  void Close() override { open = false; }
  bool IsOpen() const override { return open; }
  void PutByte(std::uint8_t byte) override { sent.push_back(static_cast<char>(byte)); }
  void DiscardInput() override { ++discards; }
  std::string LastError() const override { return "no such port"; }

  std::set<int> existing;
  bool open = false;
  int number = 0;
  int baud = 0;
  std::string sent;
  int discards = 0;
  int opens = 0;
};

// The host of the core tests: timers on a virtual clock, message boxes recorded.
class FakeHost : public Host {
 public:
  void Attach(HostEvents* events) override { events_ = events; }
  void StartTimer(TimerId id, int interval_ms) override { clock.Start(id, interval_ms); }
  void StopTimer(TimerId id) override { clock.Stop(id); }
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  void ShowError(const std::string& text) override { errors.push_back(text); }
  void ProcessEvents() override;
  std::int64_t MonotonicMs() override { return clock.Now(); }
  SerialPort& Port() override { return port; }

  // Runs the timers for ms of simulated time.
  void Advance(std::int64_t ms);
  // Hands received bytes to the meter.
  void Receive(const std::string& bytes);
  // Tells the meter that the other end of the line came, went or was replaced.
  void ChangeLine(const LineChange& change);

  VirtualClock clock;
  FakeSerialPort port;
  std::vector<std::string> messages;
  std::vector<std::string> errors;

 private:
  HostEvents* events_ = nullptr;
};

}  // namespace ardvane::testing

#endif  // ARDVANE_TESTS_SUPPORT_FAKE_HOST_H_

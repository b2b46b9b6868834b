#ifndef ARDVANE_SIM_DISPLAY_TESTS_H_
#define ARDVANE_SIM_DISPLAY_TESTS_H_

#include <cstdint>
#include <string>

#include "crypto/token_block.h"
#include "sim/token_result.h"

namespace ardvane {

class Controls;
class EventLoop;
class MainSettings;
struct MeterState;
class Timer;

// The meter tests and value displays that class 1 tokens of subclass 0 and 1 request: each
// shows a text or a picture pattern on the meter's display for one or two seconds, with the
// event loop running, and then hands the display back to the credit refresh. Which optional
// tests the meter supports is ticked in the test display list of the settings page.
class DisplayTests {
 public:
  // The control field value that requests every test.
  static constexpr std::uint32_t kAllTests = 0xFFFFFF;

  DisplayTests(EventLoop& events, Controls& ui, MeterState& state, MainSettings& main,
               Timer& credit_update_timer);

  // A test or display token whose CRC has been checked: runs the tests its control field
  // requests. Refused, after "Function Error" and TokenStatus "08", when the request is
  // refused: an unticked optional test asked for alone, or a control field from 0x40000 up to
  // 0xFFFFFE. Otherwise accepted, whatever the tests showed; TokenStatus keeps its code unless a
  // test sets "08".
  TokenResult ProcessRequest(const crypto::DataBlock& block);

  // Runs the one test whose bit is `control` (bit n - 1 for test n). A test whose condition
  // fails does nothing. A control value that names no test, and test 11 on a meter without
  // three-phase imbalance support, show "Function Error" and set TokenStatus "08".
  void RunDisplayTest(std::uint32_t control);

  // The user ticked or unticked an item of the test display list: its SUPPORT key is stored.
  void TestDisplayBoxClickCheck(int index);

 private:
  // The control field of a test token: bytes D2-D4 on a meter with an 11-digit decoder
  // reference number, D1-D3 with a 13-digit one.
  std::uint32_t ControlField(const crypto::DataBlock& block) const;
  // Shows a test's text and waits with the event loop running.
  void Show(const std::string& text, int wait_ms = 1000);
  // Test 1: the load switch pictures the other way round for a second, then reversed again.
  void LatchTest();
  // Test 2: every segment and picture of the display lit for two seconds.
  void DisplayTest();
  // Test 3: the cumulative consumption of the meter type.
  void ConsumptionTest();
  // The optional test of an item of the test display list is ticked.
  bool Supported(int item) const;
  // The request is refused before any test runs.
  bool Refused(std::uint32_t control) const;
  // Runs every test, skipping unticked optional ones, or the one test requested.
  void RunRequest(std::uint32_t control);

  EventLoop& events_;
  Controls& ui_;
  MeterState& state_;
  MainSettings& main_;
  Timer& credit_update_timer_;
};

}  // namespace ardvane

#endif  // ARDVANE_SIM_DISPLAY_TESTS_H_

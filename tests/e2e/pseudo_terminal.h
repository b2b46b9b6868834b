#ifndef ARDVANE_TESTS_E2E_PSEUDO_TERMINAL_H_
#define ARDVANE_TESTS_E2E_PSEUDO_TERMINAL_H_

#include <string>

namespace ardvane::testing {

// A pseudo-terminal pair: the test holds the master and plays the test system, the program
// opens the slave as its serial port.
class PseudoTerminal {
 public:
  PseudoTerminal();
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  // Empty when no pair could be opened.
  const std::string& SlaveName() const { return slave_name_; }

  // Sends bytes to the program.
  bool Write(const std::string& bytes);

  // Reads what the program sends until count bytes have arrived or nothing more has come for
  // quiet_ms (a few seconds unless a test waits for silence).
  std::string Read(std::size_t count, int quiet_ms = kQuietMs);

  static constexpr int kQuietMs = 5000;

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string slave_name_;
};

}  // namespace ardvane::testing

#endif  // ARDVANE_TESTS_E2E_PSEUDO_TERMINAL_H_

#ifndef ARDVANE_TESTS_E2E_CHILD_PROCESS_H_
#define ARDVANE_TESTS_E2E_CHILD_PROCESS_H_

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

namespace ardvane::testing {

// The ardvane binary of the build (from ARDVANE_BIN_DIR) running with the given arguments,
// its standard input fed from a text and closed, its output collected.
class ChildProcess {
 public:
  ChildProcess(const std::vector<std::string>& args, const std::string& input);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Reads standard error until a line containing text has arrived; false when the program
  // ended first.
  bool WaitForError(const std::string& text);

  void Signal(int signal_number);

  // Collects the rest of the output and waits for the end. Returns the exit status, or 128
  // plus the signal that ended the program.
  int Wait();

  const std::string& Out() const { return out_; }
  const std::string& Err() const { return err_; }

 private:
  // Reads what is available on the open streams; false when both have ended.
  bool ReadSome();

  pid_t pid_ = -1;
  int out_fd_ = -1;
  int err_fd_ = -1;
  std::string out_;
  std::string err_;
};

// A finished run: exit status and the whole output.
struct RunResult {
  int status;
  std::string out;
  std::string err;
};
// Runs the program to its end.
RunResult RunArdvane(const std::vector<std::string>& args, const std::string& input = "");

// Runs the program once in workdir so that it writes its settings files, then edits the main
// settings file: each pair replaces a text that must be there. False when either fails.
bool FirstStart(const std::string& workdir,
                const std::vector<std::pair<std::string, std::string>>& edits);

}  // namespace ardvane::testing

#endif  // ARDVANE_TESTS_E2E_CHILD_PROCESS_H_

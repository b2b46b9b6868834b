/*
 * Starts the ardvane binary with pipes on its three standard streams, feeds it the input text and
 * closes that stream, then collects standard output and standard error. ReadSome polls both pipes
 * and is the only reader; WaitForError and Wait loop on it. Wait reaps the child, so the
 * destructor no longer kills it. RunArdvane and FirstStart build on a run to completion.
 */
#include "child_process.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "support/temp_dir.h"

namespace ardvane::testing {

namespace {

// Without ARDVANE_BIN_DIR, the binary is looked for in the current directory.
std::string BinaryPath() {
  const char* dir = std::getenv("ARDVANE_BIN_DIR");
  return std::string(dir != nullptr ? dir : ".") + "/ardvane";
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& args, const std::string& input) {
  int in[2], out[2], err[2];
  if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe");
  const std::string binary = BinaryPath();
  pid_ = fork();
  if (pid_ == 0) {
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    // After dup2 the child closes all six original descriptors. The program then holds only its
    // standard streams and does not keep its own input's write end open.
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(binary.c_str()));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    // Reached only when execv fails; Wait then returns 127.
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  close(err[1]);
  // Scripts are small: they fit in the pipe at once.
  if (!input.empty()) (void)!write(in[1], input.data(), input.size());
  // Closing the write end gives the program end of file on its input after the script.
  close(in[1]);
  out_fd_ = out[0];
  err_fd_ = err[0];
}

// A child that Wait has not yet reaped is killed and reaped, so no test leaves a process behind.
ChildProcess::~ChildProcess() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  for (int fd : {out_fd_, err_fd_}) {
    if (fd >= 0) close(fd);
  }
}

bool ChildProcess::WaitForError(const std::string& text) {
  while (err_.find(text) == std::string::npos) {
    // When both streams have ended, the text may have come with the last read, so it is searched
    // once more.
    if (!ReadSome()) return err_.find(text) != std::string::npos;
  }
  return true;
}

void ChildProcess::Signal(int signal_number) { kill(pid_, signal_number); }

int ChildProcess::Wait() {
  // Both pipes are drained before waitpid, so a program blocked on a full pipe can still finish.
  while (ReadSome()) {
  }
  int status = 0;
  waitpid(pid_, &status, 0);
  // Marks the child as reaped so the destructor does not signal it.
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool ChildProcess::ReadSome() {
  pollfd fds[2] = {{out_fd_, POLLIN, 0}, {err_fd_, POLLIN, 0}};
  std::string* texts[2] = {&out_, &err_};
  int* owners[2] = {&out_fd_, &err_fd_};
  if (out_fd_ < 0 && err_fd_ < 0) return false;
  // A failed poll, such as one interrupted by a signal, reads nothing and reports the streams as
  // still open, so the caller tries again. poll skips entries with a negative descriptor, so a
  // closed stream is left out.
  if (poll(fds, 2, -1) < 0) return true;
  for (int i = 0; i < 2; ++i) {
    if (fds[i].fd < 0 || fds[i].revents == 0) continue;
    char buffer[4096];
    const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
    if (n > 0) {
      texts[i]->append(buffer, static_cast<std::size_t>(n));
    } else {
      close(fds[i].fd);
      *owners[i] = -1;
    }
  }
  return out_fd_ >= 0 || err_fd_ >= 0;
}

RunResult RunArdvane(const std::vector<std::string>& args, const std::string& input) {
  ChildProcess child(args, input);
  const int status = child.Wait();
  return {status, child.Out(), child.Err()};
}

// The first run has an empty script. Each edit replaces only the first occurrence of its text, in
// the order given, on the already edited text.
bool FirstStart(const std::string& workdir,
                const std::vector<std::pair<std::string, std::string>>& edits) {
  if (RunArdvane({"--headless", "--script", "-", "--workdir", workdir}).status != 0) return false;
  const std::string path = (std::filesystem::path(workdir) / "ardv2.INI").string();
  std::string settings = ReadFileText(path);
  for (const auto& [from, to] : edits) {
    const std::size_t at = settings.find(from);
    if (at == std::string::npos) return false;
    settings.replace(at, from.size(), to);
  }
  WriteFileText(path, settings);
  return true;
}

}  // namespace ardvane::testing

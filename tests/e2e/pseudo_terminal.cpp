/*
 * Opens a pseudo-terminal pair, makes it raw and exposes the slave's path for the program, while
 * the test reads and writes on the master.
 */
#include "pseudo_terminal.h"

#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace ardvane::testing {

PseudoTerminal::PseudoTerminal() {
  char name[256] = {};
  // On failure both descriptors stay -1 and the name stays empty, which SlaveName reports.
  if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) return;
  // Raw from the start, as the program sets its port: no echo, no line editing.
  termios settings{};
  if (tcgetattr(slave_, &settings) == 0) {
    cfmakeraw(&settings);
    tcsetattr(slave_, TCSANOW, &settings);
  }
  slave_name_ = name;
}

PseudoTerminal::~PseudoTerminal() {
  for (int fd : {master_, slave_}) {
    if (fd >= 0) close(fd);
  }
}

bool PseudoTerminal::Write(const std::string& bytes) {
  std::size_t done = 0;
  // write may take only part of the bytes, so the loop continues from where it stopped. A write of
  // 0 or an error gives false.
  while (done < bytes.size()) {
    const ssize_t written = write(master_, bytes.data() + done, bytes.size() - done);
    if (written <= 0) return false;
    done += static_cast<std::size_t>(written);
  }
  return true;
}

std::string PseudoTerminal::Read(std::size_t count, int quiet_ms) {
  std::string bytes;
  while (bytes.size() < count) {
    pollfd ready = {master_, POLLIN, 0};
    // Each wait for data lasts up to quiet_ms. A quiet period or a closed line ends reading with
    // what has arrived. No read asks for more than the bytes still wanted.
    if (poll(&ready, 1, quiet_ms) <= 0) break;
    char buffer[256];
    const ssize_t got = read(master_, buffer, std::min(sizeof buffer, count - bytes.size()));
    if (got <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  return bytes;
}

}  // namespace ardvane::testing

#include "platform/control_server.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace ardvane {

namespace {

// How long accepting pauses after a client could not be accepted.
constexpr int kAcceptRetryMs = 1000;

// The socket address of path, or false when the path is too long for one.
bool SocketAddress(const std::string& path, sockaddr_un* address) {
  std::memset(address, 0, sizeof *address);
  address->sun_family = AF_UNIX;
  if (path.size() >= sizeof address->sun_path) return false;
  std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
  return true;
}

// True when a program accepts connections on the socket at path.
bool SomeoneListens(const sockaddr_un& address) {
  const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (probe < 0) return false;
  const bool listening =
      ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(probe);
  return listening;
}

}  // namespace

ControlServer::~ControlServer() {
  connections_.clear();
  if (fd_ < 0) return;
  acceptor_.reset();
  ::close(fd_);
  ::unlink(path_.c_str());
}

bool ControlServer::Listen(const std::string& path) {
  std::error_code ignored;
  path_ = std::filesystem::absolute(path, ignored).string();
  const std::filesystem::file_status status = std::filesystem::symlink_status(path_, ignored);
  if (std::filesystem::exists(status) && !std::filesystem::is_socket(status)) {
    error_ = "'" + path + "' exists and is not a socket";
    return false;
  }
  if (!Bind()) {
    error_ = "cannot listen on '" + path + "': " + error_;
    return false;
  }
  acceptor_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
  QObject::connect(acceptor_.get(), &QSocketNotifier::activated, [this] { Accept(); });
  return true;
}

bool ControlServer::Bind() {
  sockaddr_un address;
  if (!SocketAddress(path_, &address)) {
    error_ = "the path is too long for a socket";
    return false;
  }
  std::error_code ignored;
  if (std::filesystem::is_socket(std::filesystem::symlink_status(path_, ignored))) {
    if (SomeoneListens(address)) {
      error_ = "another program listens there";
      return false;
    }
    ::unlink(path_.c_str());
  }
  fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd_ < 0) {
    error_ = std::strerror(errno);
    return false;
  }
  // Created for the owner only, so that nobody else can connect even for a moment.
  const mode_t umask = ::umask(S_IXUSR | S_IRWXG | S_IRWXO);
  const bool bound = ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  const int bind_errno = errno;
  ::umask(umask);
  if (!bound || ::listen(fd_, static_cast<int>(kMaxClients)) != 0) {
    error_ = std::strerror(bound ? errno : bind_errno);
    ::close(fd_);
    fd_ = -1;
    if (bound) ::unlink(path_.c_str());
    return false;
  }
  return true;
}

void ControlServer::Accept() {
  for (;;) {
    const int client = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (client < 0 && (errno == EINTR || errno == ECONNABORTED)) continue;
    if (client < 0) {
      if (errno != EAGAIN && errno != EWOULDBLOCK) PauseAccepting();
      return;
    }
    accept_failing_ = false;
    if (connections_.size() >= kMaxClients) {
      ::close(client);
      continue;
    }
    auto connection = std::make_unique<ControlConnection>(client, make_runner_);
    ControlConnection* added = connection.get();
    connections_.push_back(std::move(connection));
    added->SetDoneHandler([this, added] { Forget(added); });
  }
}

void ControlServer::PauseAccepting() {
  // The client waits in the queue: listening on at once would wake for it again and again.
  if (!accept_failing_) {
    log_ << "ardvane: the control socket cannot accept a client (" << std::strerror(errno)
         << "); trying again every second" << std::endl;
  }
  accept_failing_ = true;
  acceptor_->setEnabled(false);
  QTimer::singleShot(kAcceptRetryMs, acceptor_.get(), [this] { acceptor_->setEnabled(true); });
}

void ControlServer::Forget(ControlConnection* connection) {
  // A connection cannot go while one of its own notifiers is being handled.
  QTimer::singleShot(0, acceptor_.get(), [this, connection] {
    std::erase_if(connections_, [connection](const auto& c) { return c.get() == connection; });
  });
}

}  // namespace ardvane

#include "platform/control_server.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

namespace ardvane {

namespace {

// True when a program accepts connections on the socket at path.
bool SomeoneListens(const QString& path) {
  QLocalSocket probe;
  probe.connectToServer(path);
  return probe.waitForConnected(500);
}

}  // namespace

ControlServer::~ControlServer() {
  // A socket closed with the server must not reach its client any more.
  for (const auto& client : clients_) {
    if (!client->socket.isNull()) client->socket->disconnect();
  }
  if (!server_.isListening()) return;
  server_.close();
  QLocalServer::removeServer(QString::fromStdString(path_));
}

bool ControlServer::Listen(const std::string& path) {
  std::error_code ignored;
  path_ = std::filesystem::absolute(path, ignored).string();
  const QString name = QString::fromStdString(path_);
  const std::filesystem::file_status status = std::filesystem::symlink_status(path_, ignored);
  if (std::filesystem::exists(status)) {
    if (!std::filesystem::is_socket(status)) {
      error_ = "'" + path + "' exists and is not a socket";
      return false;
    }
    if (SomeoneListens(name)) {
      error_ = "another program listens on '" + path + "'";
      return false;
    }
    QLocalServer::removeServer(name);
  }
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_.listen(name)) {
    error_ = "cannot listen on '" + path + "': " + server_.errorString().toStdString();
    return false;
  }
  // Qt gives the owner every permission; reading and writing is all a client needs.
  ::chmod(path_.c_str(), S_IRUSR | S_IWUSR);
  QObject::connect(&server_, &QLocalServer::newConnection, [this] { Accept(); });
  return true;
}

void ControlServer::Accept() {
  while (QLocalSocket* socket = server_.nextPendingConnection()) {
    if (clients_.size() >= kMaxClients) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    auto client = std::make_unique<Client>();
    Client* raw = client.get();
    raw->socket = socket;
    raw->feed = std::make_unique<ScriptLineFeed>(
        controls_, raw->out, wait_,
        [this, raw](const std::string& error) {
          Answer(*raw, error);
          return true;
        });
    clients_.push_back(std::move(client));
    QObject::connect(socket, &QLocalSocket::readyRead, [this, raw, socket] {
      const QByteArray bytes = socket->readAll();
      raw->feed->Receive(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
      ForgetIfDone(raw);
    });
    QObject::connect(socket, &QLocalSocket::disconnected, [this, raw, socket] {
      raw->gone = true;
      socket->deleteLater();
      // A last line without its line end still runs.
      raw->feed->End();
      ForgetIfDone(raw);
    });
  }
}

void ControlServer::Answer(Client& client, const std::string& error) {
  std::string answer = client.out.str();
  client.out.str("");
  answer += error.empty() ? "ok\n" : "error: " + error + "\n";
  if (!client.socket.isNull() && !client.gone) {
    client.socket->write(answer.data(), static_cast<qint64>(answer.size()));
  }
}

void ControlServer::ForgetIfDone(Client* client) {
  if (!client->gone || !client->feed->Idle()) return;
  clients_.erase(std::remove_if(clients_.begin(), clients_.end(),
                                [client](const auto& c) { return c.get() == client; }),
                 clients_.end());
}

}  // namespace ardvane

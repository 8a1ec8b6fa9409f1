#include "platform/dde.h"

#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QString>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "platform/paths.h"

namespace quelda {

namespace {

constexpr int kConnectTimeoutMs = 1000;
// A program still starting up takes its connections once its window is built; the second start
// waits that long for the answer rather than opening a window of its own.
constexpr int kTransferTimeoutMs = 15000;
constexpr mode_t kPrivateFolderMode = 0700;
// The longest socket path the system takes, with its terminating zero.
constexpr std::size_t kMaxSocketPath = sizeof(sockaddr_un::sun_path);
constexpr qint64 kMaxCommandBytes = 64 * 1024;

std::vector<std::string> SplitLines(const QByteArray& bytes) {
  std::vector<std::string> lines;
  for (const QByteArray& line : bytes.split('\n')) {
    const QByteArray trimmed = line.trimmed();
    if (!trimmed.isEmpty()) lines.push_back(trimmed.toStdString());
  }
  return lines;
}

}  // namespace

std::string DdeServiceName(const std::string& service) {
  const std::filesystem::path runtime = RuntimeFolder();
  if (!runtime.empty()) {
    const std::string path = (runtime / "quelda" / service).string();
    if (path.size() < kMaxSocketPath) return path;
  }
  std::string name = service;
  if (!runtime.empty()) {
    const QByteArray hash = QCryptographicHash::hash(QByteArray::fromStdString(runtime.string()),
                                                     QCryptographicHash::Sha1);
    name += "-" + hash.toHex().left(8).toStdString();
  }
  return "/tmp/quelda-" + std::to_string(::getuid()) + "/" + name;
}

bool PreparePrivateSocketFolder(const std::string& socketPath) {
  const std::filesystem::path folder = std::filesystem::path(socketPath).parent_path();
  // A bare name is placed by Qt in its own temporary folder.
  if (folder.empty()) return true;
  std::error_code error;
  if (!folder.parent_path().empty())
    std::filesystem::create_directories(folder.parent_path(), error);
  if (::mkdir(folder.c_str(), kPrivateFolderMode) != 0 && errno != EEXIST) return false;
  struct stat info {};
  if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
    return false;
  return (info.st_mode & 0777) == kPrivateFolderMode ||
         ::chmod(folder.c_str(), kPrivateFolderMode) == 0;
}

DdeServer::DdeServer(std::string socketName, ExecuteHandler onExecute, QObject* parent)
    : QObject(parent),
      socketName_(std::move(socketName)),
      onExecute_(std::move(onExecute)),
      server_(new QLocalServer(this)) {
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  connect(server_, &QLocalServer::newConnection, this, [this] { AcceptConnections(); });
}

DdeServer::~DdeServer() = default;

bool DdeServer::Listen() {
  if (!PreparePrivateSocketFolder(socketName_)) return false;
  const QString name = QString::fromStdString(socketName_);
  // A program that serves the name answers a connection; a socket file left behind does not.
  // Asked first, since a private socket is made aside and renamed into place, which would
  // silently take the name from a running program.
  QLocalSocket probe;
  probe.connectToServer(name);
  if (probe.waitForConnected(kConnectTimeoutMs)) return false;
  QLocalServer::removeServer(name);
  return server_->listen(name);
}

bool DdeServer::IsListening() const { return server_->isListening(); }

void DdeServer::AcceptConnections() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
      if (socket->bytesAvailable() > kMaxCommandBytes) {
        socket->abort();
        return;
      }
      if (!socket->canReadLine() && socket->state() == QLocalSocket::ConnectedState) return;
      const QByteArray bytes = socket->readAll();
      socket->write("ok\n");
      socket->flush();
      const std::vector<std::string> lines = SplitLines(bytes);
      if (onExecute_) onExecute_(lines);
    });
  }
}

bool SendDdeExecute(const std::string& socketName, const std::string& command) {
  QLocalSocket socket;
  socket.connectToServer(QString::fromStdString(socketName));
  if (!socket.waitForConnected(kConnectTimeoutMs)) return false;
  socket.write(QByteArray::fromStdString(command + "\n"));
  if (!socket.waitForBytesWritten(kTransferTimeoutMs)) return false;
  // The answer confirms that the program took the command before this process ends.
  const bool answered = socket.waitForReadyRead(kTransferTimeoutMs);
  socket.disconnectFromServer();
  return answered;
}

}  // namespace quelda

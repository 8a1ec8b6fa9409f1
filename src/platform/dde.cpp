#include "platform/dde.h"

#include <unistd.h>

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QString>
#include <cstdlib>

namespace quelda {

namespace {

constexpr int kConnectTimeoutMs = 1000;
constexpr int kTransferTimeoutMs = 2000;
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
  std::string name = "quelda-" + service + "-" + std::to_string(getuid());
  if (const char* root = std::getenv("QUELDA_ROOT"); root && *root) {
    const QByteArray hash = QCryptographicHash::hash(QByteArray(root), QCryptographicHash::Sha1);
    name += "-" + hash.toHex().left(8).toStdString();
  }
  return name;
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
  const QString name = QString::fromStdString(socketName_);
  if (server_->listen(name)) return true;
  // A program that serves the name answers a connection; a socket file left behind does not.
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

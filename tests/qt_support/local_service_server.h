#pragma once

#include <unistd.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "server/http_server.h"

namespace quelda {

// The repository's service server on a free loopback port with its own data folder, running on
// its own thread for as long as the object lives.
class LocalServiceServer {
 public:
  LocalServiceServer() {
    static int counter = 0;
    folder_ = std::filesystem::temp_directory_path() /
              ("quelda-online-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(folder_);
    server::ServerConfig config;
    config.listenAddress = "127.0.0.1";
    config.listenPort = 0;
    config.dataFolder = folder_;
    config.publicRoot = "http://127.0.0.1:8617/";
    config.hashLimits = {1, 8192};
    config.freeFailedSignIns = 1000000;
    server_ = std::make_unique<server::HttpServer>(config);
    error_ = server_->Start();
    if (error_.empty()) thread_ = std::thread([this] { server_->Run(); });
  }
  ~LocalServiceServer() {
    if (thread_.joinable()) {
      server_->Stop();
      thread_.join();
    }
    server_.reset();
    std::filesystem::remove_all(folder_);
  }
  const std::string& Error() const { return error_; }
  std::string Root() const { return "http://127.0.0.1:" + std::to_string(server_->Port()) + "/"; }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<server::HttpServer> server_;
  std::thread thread_;
  std::string error_;
};

// A misbehaving server on loopback, on the test's own event loop: it reads a request and then
// either sends the start of an answer and closes the connection, or never answers at all, or
// answers "JOHNDOE" (the success of the account "john doe") only after a delay, or answers the
// first request at once and none after it. It counts the requests it read and the connections
// still open, so that a test can see a client give up a request.
class MisbehavingServer {
 public:
  enum class Mode { kCloseMidAnswer, kSilent, kSlow, kSilentAfterFirst };
  static constexpr int kSlowAnswerMs = 1500;
  explicit MisbehavingServer(Mode mode) : mode_(mode) {
    listener_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&listener_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* socket = listener_.nextPendingConnection()) {
        ++connections_;
        QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] { Reply(*socket); });
        QObject::connect(socket, &QTcpSocket::disconnected, [this] { ++disconnects_; });
      }
    });
  }
  std::string Root() const {
    return "http://127.0.0.1:" + std::to_string(listener_.serverPort()) + "/";
  }
  int RequestsRead() const { return static_cast<int>(answered_.size()); }
  int OpenConnections() const { return connections_ - disconnects_; }

 private:
  void Reply(QTcpSocket& socket) {
    socket.readAll();
    // A request's body may come in several reads: one answer per connection.
    if (!answered_.insert(&socket).second) return;
    if (mode_ == Mode::kSilent || (mode_ == Mode::kSilentAfterFirst && answered_.size() > 1))
      return;
    if (mode_ == Mode::kSlow) {
      QTimer::singleShot(kSlowAnswerMs, &socket, [&socket] { Succeed(socket); });
      return;
    }
    if (mode_ == Mode::kSilentAfterFirst) {
      Succeed(socket);
      return;
    }
    // An answer that promises more than it sends, starting with the account name.
    socket.write(
        "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 400\r\n\r\n"
        "<html><body>JOHNDOE");
    socket.flush();
    socket.disconnectFromHost();
  }

  static void Succeed(QTcpSocket& socket) {
    const QByteArray body = "<html><body>JOHNDOE</body></html>";
    socket.write(
        "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n"
        "Content-Length: " +
        QByteArray::number(body.size()) + "\r\n\r\n" + body);
    socket.flush();
    socket.disconnectFromHost();
  }

  Mode mode_;
  QTcpServer listener_;
  std::set<QTcpSocket*> answered_;
  int connections_ = 0;
  int disconnects_ = 0;
};

// A loopback address where nothing listens.
inline std::string UnreachableRoot() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  const quint16 port = probe.serverPort();
  probe.close();
  return "http://127.0.0.1:" + std::to_string(port) + "/";
}

}  // namespace quelda

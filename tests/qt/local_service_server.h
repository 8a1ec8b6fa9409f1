#pragma once

#include <unistd.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <filesystem>
#include <memory>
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
// either sends the start of an answer and closes the connection, or never answers at all.
class MisbehavingServer {
 public:
  enum class Mode { kCloseMidAnswer, kSilent };
  explicit MisbehavingServer(Mode mode) : mode_(mode) {
    listener_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&listener_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* socket = listener_.nextPendingConnection()) {
        QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] { Reply(*socket); });
      }
    });
  }
  std::string Root() const {
    return "http://127.0.0.1:" + std::to_string(listener_.serverPort()) + "/";
  }

 private:
  void Reply(QTcpSocket& socket) {
    socket.readAll();
    if (mode_ == Mode::kSilent) return;
    // An answer that promises more than it sends, starting with the account name.
    socket.write(
        "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 400\r\n\r\n"
        "<html><body>JOHNDOE");
    socket.flush();
    socket.disconnectFromHost();
  }

  Mode mode_;
  QTcpServer listener_;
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

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "server/server_config.h"

namespace quelda::server {

// The service server: one network thread running every connection, answering images and
// redirects straight from memory, and one store thread for everything that reads or writes the
// database or hashes passwords, so a slow request never holds up a mail reader.
class HttpServer {
 public:
  explicit HttpServer(ServerConfig config);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Opens the store, fills the image cache and starts listening; the error, empty on success.
  std::string Start();
  // The port listened on (the chosen one when the configuration asked for port 0).
  std::uint16_t Port() const;
  // Runs the network thread on the caller's thread until Stop.
  void Run();
  // Safe from any thread.
  void Stop();

  // The connections of http_server.cpp reach the dispatcher through it.
  class Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace quelda::server

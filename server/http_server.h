#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "server/server_config.h"

namespace quelda::server {

// The service server: one network thread running every connection, answering images and
// redirects straight from memory; one credential thread for everything that writes the database
// or hashes passwords; one page thread that reads the database for pages and for images not
// in memory; and one mail thread for password mails and their records. So a slow request never
// holds up a mail reader, and a queue of sign-ins never holds up a page. Everything a client can
// make the server hold (connections, bodies, queued work) is limited, and a full server answers
// "busy" at once.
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

  // Figures of the running server, read on its network thread (so only while Run runs).
  struct Stats {
    std::size_t connections = 0;
    std::size_t evictedConnections = 0;
    std::size_t bodyBytesInFlight = 0;
    std::size_t credentialJobs = 0;  // waiting or running
    std::size_t pageJobs = 0;
    std::size_t mailJobs = 0;
    std::size_t imageCacheBytes = 0;
    std::size_t imageLoads = 0;
    std::uint64_t infoPagesRendered = 0;
    std::uint64_t slowHashes = 0;
  };
  Stats GetStats();

  // The connections of http_server.cpp reach the dispatcher through it.
  class Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace quelda::server

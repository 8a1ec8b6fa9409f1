#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "imaging/bitmap.h"
#include "server/http_server.h"

namespace quelda::server::testing {

struct HttpAnswer {
  int status = 0;
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;

  std::string Header(const std::string& name) const {
    const auto found = headers.find(name);
    return found == headers.end() ? std::string() : found->second;
  }
  // The text between <body> and </body>: what the program reads.
  std::string ProgramText() const;
};

// The host name the test server stamps and expects in card images.
inline constexpr const char* kTestHost = "127.0.0.1";

// The stores a server can keep its data in.
enum class StoreKind { kSqlite, kPostgres };

// A server on a free loopback port with its own data folder and the cheapest password hash, on
// the SQLite store; OnEachStore runs a fixture's tests on every store.
class ServerFixture : public ::testing::Test {
 protected:
  virtual StoreKind Store() const { return StoreKind::kSqlite; }
  // Skips the test (GTEST_SKIP) when its store is not available; a fixture's own SetUp returns
  // when IsSkipped().
  void SetUp() override;
  void TearDown() override;

  void StartServer();
  void StopServer();
  // Lets a fixture change the configuration before the server starts.
  virtual void ConfigureServer(ServerConfig&) {}

  HttpAnswer Get(const std::string& target,
                 const std::vector<std::pair<std::string, std::string>>& headers = {});
  HttpAnswer Post(const std::string& target, const std::string& body);
  // The same, to another server on loopback (a replica).
  HttpAnswer GetAt(std::uint16_t port, const std::string& target,
                   const std::vector<std::pair<std::string, std::string>>& headers = {});
  HttpAnswer PostAt(std::uint16_t port, const std::string& target, const std::string& body);
  // Sends raw bytes on a fresh connection and returns whatever comes back until the server
  // closes the connection (or `waitSeconds` pass).
  std::string SendRaw(const std::string& bytes, bool shutdownWrite, int waitSeconds = 5);
  HttpServer::Stats Stats() { return server_->GetStats(); }

  // "?key=NAME&id=CREDENTIAL" with the program's credential for name and password.
  static std::string AccountTarget(const std::string& key, const std::string& name,
                                   const std::string& password);
  HttpAnswer Register(const std::string& name, const std::string& password);
  HttpAnswer Upload(const std::string& key, const std::string& name, const std::string& password,
                    const std::string& body);

  // A second server on the same store (a replica): its own data folder, port and memory.
  std::unique_ptr<HttpServer> StartReplica(std::thread& runner);
  ServerConfig BaseConfig(const std::filesystem::path& dataFolder);

  std::filesystem::path dataFolder_;
  std::string database_;  // empty for SQLite
  std::uint16_t port_ = 0;

 private:
  HttpAnswer Send(const std::string& method, const std::string& target, const std::string& body,
                  const std::vector<std::pair<std::string, std::string>>& headers,
                  std::uint16_t port = 0);

  std::unique_ptr<HttpServer> server_;
  std::thread thread_;
};

// Runs a fixture's tests once per store:
//   class Images : public OnEachStore<ServerFixture> {...};  TEST_P(Images, ...)
//   QUELDA_ON_EACH_STORE(Images);
template <class Fixture>
class OnEachStore : public Fixture, public ::testing::WithParamInterface<StoreKind> {
 protected:
  StoreKind Store() const override { return this->GetParam(); }
};

std::string StoreName(const ::testing::TestParamInfo<StoreKind>& info);

#define QUELDA_ON_EACH_STORE(Suite)                                                            \
  INSTANTIATE_TEST_SUITE_P(Stores, Suite,                                                      \
                           ::testing::Values(::quelda::server::testing::StoreKind::kSqlite,    \
                                             ::quelda::server::testing::StoreKind::kPostgres), \
                           ::quelda::server::testing::StoreName)

// A client socket on loopback, for tests that hold several connections open or watch the server
// close one. Errors of a connection the server has closed are not errors here.
class RawConnection {
 public:
  explicit RawConnection(std::uint16_t port);
  ~RawConnection();
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  bool Connected() const { return fd_ >= 0; }
  void Send(const std::string& bytes);
  // One answer: the head and as many body bytes as its Content-Length says; empty when the
  // connection ends first or `waitSeconds` pass.
  std::string ReadAnswer(int waitSeconds = 5);
  // Whatever arrives until the server closes the connection or `waitSeconds` pass.
  std::string ReadUntilClosed(int waitSeconds = 5);
  // Whether the server has closed the connection, waiting at most `waitSeconds`.
  bool ClosedByServer(int waitSeconds = 5);

 private:
  int fd_ = -1;
  std::string pending_;  // received but not yet returned
};

// Polls `condition` until it holds, for at most a few seconds: for effects the server completes
// just after its answer has left (a freed budget, a closed connection).
bool Eventually(const std::function<bool()>& condition);

// The status code of a raw answer ("HTTP/1.1 413 ..." gives 413), 0 when there is none.
int StatusOf(const std::string& rawAnswer);

// A synthetic card picture: a white card with a black frame, a blue block and a red line.
Bitmap SyntheticCard(int width = 336, int height = 192);
std::string GifOf(const Bitmap& bitmap);
// The card picture as the program uploads it: stamped for name and host.
std::string StampedCard(const std::string& name, const std::string& host = kTestHost,
                        int width = 336, int height = 192);

}  // namespace quelda::server::testing

/*
 * Runs the server under test in this process for each test and gives tests several ways to talk to
 * it. SetUp makes a fresh data folder for the test. When the fixture's store is Postgres it also
 * takes a new database from the shared cluster. It then starts an HttpServer on a loopback port
 * the system picks, whose loop runs on its own thread until TearDown stops and joins it. Get, Post
 * and the variants that take a port all go through one Boost.Beast client that opens a new
 * connection per request. SendRaw and RawConnection write bytes straight to sockets for malformed,
 * partial or held-open requests; the remaining helpers build credentials, read raw status lines
 * and make GIF card pictures.
 */
#include "server/server_fixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <cctype>
#include <cerrno>

#include "codecs/gif_encoder.h"
#include "document/card_stamp.h"
#include "server/postgres_cluster.h"
#include "text/credential.h"

namespace quelda::server::testing {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

// Finds the first "<body>" and the first "</body>" and returns what lies between them. It returns
// empty when either is missing or the end comes first. For "<body>ANN</body>", start is 0 and end
// is 9, so the substring from 6 of length 3 is "ANN".
std::string HttpAnswer::ProgramText() const {
  const auto start = body.find("<body>");
  const auto end = body.find("</body>");
  if (start == std::string::npos || end == std::string::npos || end < start) return {};
  // 6 is the length of "<body>".
  return body.substr(start + 6, end - start - 6);
}

void ServerFixture::SetUp() {
  // Shared by every fixture in the process, so two setups in one process never get the same folder
  // name even though the process id is the same.
  static std::atomic<int> counter{0};
  dataFolder_ =
      std::filesystem::temp_directory_path() /
      ("quelda-server-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  // Clears whatever an earlier run with the same process id and counter left behind, so the server
  // starts on an empty folder.
  std::filesystem::remove_all(dataFolder_);
  if (Store() == StoreKind::kPostgres) {
    PostgresCluster& cluster = PostgresCluster::Instance();
    // Returns before StartServer, so no server exists; server_ stays null and StopServer in
    // TearDown then does nothing.
    if (!cluster.Running()) return cluster.SkipOrFailWithoutCluster();
    // Must be set before StartServer, since BaseConfig copies it into config.database; for SQLite
    // it stays empty.
    database_ = cluster.NewDatabase();
    ASSERT_FALSE(database_.empty()) << "could not make a schema in the test cluster";
  }
  StartServer();
}

std::string StoreName(const ::testing::TestParamInfo<StoreKind>& info) {
  return info.param == StoreKind::kSqlite ? "Sqlite" : "Postgres";
}

ServerConfig ServerFixture::BaseConfig(const std::filesystem::path& dataFolder) {
  ServerConfig config;
  config.listenAddress = "127.0.0.1";
  // Port 0 lets the system choose a free port; StartServer reads the chosen one back with Port().
  config.listenPort = 0;
  config.dataFolder = dataFolder;
  config.database = database_;
  // Built from kTestHost and a fixed port, whatever port the server actually listens on.
  config.publicRoot = std::string("http://") + kTestHost + ":8617/";
  config.hashLimits = {1, 8192};
  // The throttle has its own test; here it would only slow the refusal cases down.
  config.freeFailedSignIns = 1000000;
  // Called last, so a fixture's override sees, and can replace, every value set above.
  ConfigureServer(config);
  return config;
}

// Shares database_ with the main server but uses a "replica" subfolder of dataFolder_, which
// TearDown removes along with the rest. Returns null when Start reports an error, and runner is
// then left untouched. Otherwise the caller owns both the server and the thread, and must join
// runner before the thread object is destroyed.
std::unique_ptr<HttpServer> ServerFixture::StartReplica(std::thread& runner) {
  auto replica = std::make_unique<HttpServer>(BaseConfig(dataFolder_ / "replica"));
  if (!replica->Start().empty()) return nullptr;
  // Captures the raw pointer rather than the unique_ptr, so moving replica out on return does not
  // change the pointer the thread uses.
  runner = std::thread([server = replica.get()] { server->Run(); });
  return replica;
}

void ServerFixture::TearDown() {
  // The server is stopped before its folder is removed, so nothing is still writing there.
  StopServer();
  std::filesystem::remove_all(dataFolder_);
}

void ServerFixture::StartServer() {
  server_ = std::make_unique<HttpServer>(BaseConfig(dataFolder_));
  const std::string error = server_->Start();
  // A non-empty string is the server's reason for not starting; ASSERT_EQ then returns from
  // StartServer, so port_ and thread_ stay unset.
  ASSERT_EQ(error, "");
  port_ = server_->Port();
  // Run blocks until Stop, hence the separate thread, which StopServer joins.
  thread_ = std::thread([this] { server_->Run(); });
}

void ServerFixture::StopServer() {
  // A second call, or a call after a SetUp that returned early, does nothing.
  if (!server_) return;
  server_->Stop();
  // Joins before reset, because the thread uses server_ until Run returns.
  thread_.join();
  server_.reset();
}

// Sends one HTTP/1.1 request on a new connection and reads one whole response. A port of 0 means
// the fixture's own server. Caller headers are set after Host, so a caller's Host replaces it.
// Only POST carries a body, sent form-encoded with the Content-Length that prepare_payload sets.
HttpAnswer ServerFixture::Send(const std::string& method, const std::string& target,
                               const std::string& body,
                               const std::vector<std::pair<std::string, std::string>>& headers,
                               std::uint16_t port) {
  asio::io_context io;
  beast::tcp_stream stream(io);
  stream.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port ? port : port_));
  http::request<http::string_body> request(http::string_to_verb(method), target, 11);
  request.set(http::field::host, "127.0.0.1");
  for (const auto& [name, value] : headers) request.set(name, value);
  if (method == "POST") {
    request.set(http::field::content_type, "application/x-www-form-urlencoded");
    request.body() = body;
    request.prepare_payload();
  }
  http::write(stream, request);
  beast::flat_buffer buffer;
  http::response_parser<http::string_body> parser;
  // Raises Beast's default body limit to 64 MiB so large image answers are read whole.
  parser.body_limit(64 * 1024 * 1024);
  // A HEAD answer states a Content-Length but sends no body, so the parser must not wait for one.
  if (method == "HEAD") parser.skip(true);
  http::read(stream, buffer, parser);
  const auto& response = parser.get();
  HttpAnswer answer;
  answer.status = static_cast<int>(response.result_int());
  for (const auto& field : response) {
    std::string name(field.name_string());
    // Lower-cased so that Header() lookups match whatever case the server used; a repeated field
    // keeps only its last value.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    answer.headers[name] = std::string(field.value());
  }
  answer.body = response.body();
  beast::error_code ignored;
  // Errors are ignored because the server may already have closed its side.
  stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
  return answer;
}

HttpAnswer ServerFixture::Get(const std::string& target,
                              const std::vector<std::pair<std::string, std::string>>& headers) {
  return Send("GET", target, "", headers);
}

HttpAnswer ServerFixture::Post(const std::string& target, const std::string& body) {
  return Send("POST", target, body, {});
}

HttpAnswer ServerFixture::GetAt(std::uint16_t port, const std::string& target,
                                const std::vector<std::pair<std::string, std::string>>& headers) {
  return Send("GET", target, "", headers, port);
}

HttpAnswer ServerFixture::PostAt(std::uint16_t port, const std::string& target,
                                 const std::string& body) {
  return Send("POST", target, body, {}, port);
}

// Reads until recv returns 0 (the server closed) or fails, and the receive timeout counts as
// failing. Without Connection: close, the call therefore waits the full waitSeconds after the last
// byte.
std::string ServerFixture::SendRaw(const std::string& bytes, bool shutdownWrite, int waitSeconds) {
  asio::io_context io;
  tcp::socket socket(io);
  socket.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port_));
  asio::write(socket, asio::buffer(bytes));
  // Half-closes the sending side, so the server sees the end of input while its answer can still
  // be read.
  if (shutdownWrite) socket.shutdown(tcp::socket::shutdown_send);
  timeval timeout{waitSeconds, 0};
  setsockopt(socket.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  std::string received;
  char chunk[4096];
  for (;;) {
    const ssize_t n = ::recv(socket.native_handle(), chunk, sizeof chunk, 0);
    if (n <= 0) break;
    received.append(chunk, static_cast<std::size_t>(n));
  }
  return received;
}

std::string ServerFixture::AccountTarget(const std::string& key, const std::string& name,
                                         const std::string& password) {
  // The same normalised name goes into the URL and into the credential, so both agree whatever
  // case the test passes.
  const std::string normalised = NormaliseUserName(name);
  return "/?" + key + "=" + normalised + "&id=" + EncodeCredential(password, normalised);
}

HttpAnswer ServerFixture::Register(const std::string& name, const std::string& password) {
  return Get(AccountTarget("register", name, password) + "&fc=123");
}

HttpAnswer ServerFixture::Upload(const std::string& key, const std::string& name,
                                 const std::string& password, const std::string& body) {
  return Post(AccountTarget(key, name, password), body);
}

// On a failed connect the descriptor is closed and fd_ becomes -1, which Connected() reports. Send
// then does nothing and the reads return at once.
RawConnection::RawConnection(std::uint16_t port) {
  fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd_ >= 0 &&
      ::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

RawConnection::~RawConnection() {
  if (fd_ >= 0) ::close(fd_);
}

void RawConnection::Send(const std::string& bytes) {
  std::size_t sent = 0;
  while (fd_ >= 0 && sent < bytes.size()) {
    // MSG_NOSIGNAL makes a write to a connection the server has closed return an error instead of
    // raising SIGPIPE; Send then stops quietly.
    const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

// Keeps unread bytes in pending_, so two answers that arrive in one recv come back from two calls.
// Without a Content-Length the body counts as empty, and chunked bodies are not followed. For
// example, a head whose blank line starts at index 40, with Content-Length: 5, needs 49 buffered
// bytes; those 49 are returned and erased.
std::string RawConnection::ReadAnswer(int waitSeconds) {
  timeval timeout{waitSeconds, 0};
  setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  char chunk[16384];
  for (;;) {
    const auto headEnd = pending_.find("\r\n\r\n");
    if (headEnd != std::string::npos) {
      std::size_t length = 0;
      std::string lower = pending_.substr(0, headEnd);
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      // The leading CRLF skips the status line, so the field is only found on a later line; 17 is
      // the length of "\r\ncontent-length:".
      if (const auto at = lower.find("\r\ncontent-length:"); at != std::string::npos) {
        length = std::stoul(lower.substr(at + 17));
      }
      if (pending_.size() >= headEnd + 4 + length) {
        std::string answer = pending_.substr(0, headEnd + 4 + length);
        pending_.erase(0, answer.size());
        return answer;
      }
    }
    const ssize_t n = fd_ < 0 ? -1 : ::recv(fd_, chunk, sizeof chunk, 0);
    // On a timeout, an error or a close before the answer is complete, returns empty and keeps the
    // partial bytes in pending_.
    if (n <= 0) return {};
    pending_.append(chunk, static_cast<std::size_t>(n));
  }
}

std::string RawConnection::ReadUntilClosed(int waitSeconds) {
  timeval timeout{waitSeconds, 0};
  setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  // Starts with anything ReadAnswer buffered; clear() puts the moved-from string into a known
  // empty state.
  std::string received = std::move(pending_);
  pending_.clear();
  char chunk[16384];
  for (;;) {
    const ssize_t n = fd_ < 0 ? -1 : ::recv(fd_, chunk, sizeof chunk, 0);
    if (n <= 0) break;
    received.append(chunk, static_cast<std::size_t>(n));
  }
  return received;
}

// Discards incoming data until recv reports end of stream, which gives true, or fails. A reset
// also counts as closed, while a timeout or any other error gives false. With no connection at all
// it reports true.
bool RawConnection::ClosedByServer(int waitSeconds) {
  timeval timeout{waitSeconds, 0};
  setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  char chunk[4096];
  for (;;) {
    const ssize_t n = fd_ < 0 ? 0 : ::recv(fd_, chunk, sizeof chunk, 0);
    if (n == 0) return true;
    if (n < 0) return errno == ECONNRESET;
  }
}

// Tries 500 times, 10 ms apart, about five seconds in all. The last check comes after the loop, so
// a condition that turns true during the final sleep still counts.
bool Eventually(const std::function<bool()>& condition) {
  for (int attempt = 0; attempt < 500; ++attempt) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return condition();
}

int StatusOf(const std::string& rawAnswer) {
  // Needs "HTTP/1.1 " plus at least three characters, and reads the three after offset 9 as the
  // code. So "HTTP/1.1 413 Payload Too Large" gives 413, and an HTTP/1.0 answer gives 0.
  if (rawAnswer.rfind("HTTP/1.1 ", 0) != 0 || rawAnswer.size() < 12) return 0;
  return std::atoi(rawAnswer.substr(9, 3).c_str());
}

Bitmap SyntheticCard(int width, int height) {
  // A white background with a blue block over x 20 to 89 and y 20 to 59, plus a red row at half
  // height from x 100 to 20 short of the right edge. Each shape is clipped to the picture's size.
  Bitmap card(width, height, MakeColorRef(255, 255, 255));
  for (int y = 20; y < 60 && y < height; ++y)
    for (int x = 20; x < 90 && x < width; ++x) card.SetPixel(x, y, MakeColorRef(0, 0, 200));
  for (int x = 100; x < width - 20; ++x) card.SetPixel(x, height / 2, MakeColorRef(200, 0, 0));
  return card;
}

std::string GifOf(const Bitmap& bitmap) {
  const std::vector<std::uint8_t> gif = EncodeGif(bitmap);
  return std::string(gif.begin(), gif.end());
}

// Encodes the synthetic card as a GIF, then passes it through StampCardImage with the normalised
// name and the host.
std::string StampedCard(const std::string& name, const std::string& host, int width, int height) {
  const std::string plain = GifOf(SyntheticCard(width, height));
  const std::vector<std::uint8_t> stamped = StampCardImage(
      std::vector<std::uint8_t>(plain.begin(), plain.end()), NormaliseUserName(name), host);
  return std::string(stamped.begin(), stamped.end());
}

}  // namespace quelda::server::testing

#include "server/http_server.h"

#include <utility>  // before Asio, whose awaitable.hpp needs std::exchange

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <array>
#include <iostream>
#include <optional>

#include "server/image_cache.h"
#include "server/query.h"
#include "server/request_handler.h"
#include "server/server_limits.h"
#include "server/sign_in_throttle.h"
#include "text/credential.h"

namespace quelda::server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

constexpr std::string_view kMapSearchRoot = "https://www.openstreetmap.org/search?query=";
constexpr std::chrono::milliseconds kAcceptRetryDelay{100};

Request::Method MethodOf(http::verb verb) {
  switch (verb) {
    case http::verb::get: return Request::Method::kGet;
    case http::verb::head: return Request::Method::kHead;
    case http::verb::post: return Request::Method::kPost;
    default: return Request::Method::kOther;
  }
}

Request ToRequest(http::request<http::string_body>&& message, const std::string& remoteAddress) {
  Request request;
  request.method = MethodOf(message.method());
  const std::string_view target(message.target().data(), message.target().size());
  const auto question = target.find('?');
  request.path = std::string(target.substr(0, question));
  if (question != std::string_view::npos) request.query = std::string(target.substr(question + 1));
  if (auto found = message.find(http::field::if_none_match); found != message.end()) {
    request.ifNoneMatch = std::string(found->value());
  }
  if (auto found = message.find(http::field::if_modified_since); found != message.end()) {
    request.ifModifiedSince = std::string(found->value());
  }
  request.body = std::move(message.body());
  request.remoteAddress = remoteAddress;
  return request;
}

// "maps/map.adp?city=..&state=..": the program's street-map link, sent on to a public map search.
Reply MapRedirect(const Query& query) {
  std::string search;
  for (const char* field : {"address", "city", "state", "zip", "country"}) {
    const std::string value = query.Get(field).value_or("");
    if (value.empty()) continue;
    if (!search.empty()) search += ", ";
    search += value;
  }
  return RedirectReply(std::string(kMapSearchRoot) + PercentEncode(search));
}

Reply Refusal(int status, std::string_view text) {
  Reply reply = MakeReply(status, "text/plain; charset=utf-8", std::string(text) + "\n");
  reply.close = true;
  return reply;
}

}  // namespace

class HttpServer::Impl {
 public:
  using Done = std::function<void(Reply)>;

  explicit Impl(ServerConfig config)
      : config_(std::move(config)), io_(1), acceptor_(io_), throttle_(config_.freeFailedSignIns), worker_(1) {}

  std::string Start();
  void Dispatch(Request request, Done done);
  asio::io_context& Io() { return io_; }
  std::uint16_t Port() const { return port_; }
  void Stop() {
    asio::post(io_, [this] {
      beast::error_code ignored;
      acceptor_.close(ignored);
      io_.stop();
    });
  }
  void Join() { worker_.join(); }

 private:
  void Accept();
  std::optional<Reply> AnswerFromMemory(const Request& request, const Query& query);
  void RunOnStoreThread(std::shared_ptr<Request> request, std::shared_ptr<Query> query, Done done);

  ServerConfig config_;
  asio::io_context io_;
  tcp::acceptor acceptor_;
  std::uint16_t port_ = 0;
  std::unique_ptr<RequestHandler> handler_;  // used on the store thread only
  ImageCache cache_;                         // used on the network thread only
  SignInThrottle throttle_;                  // used on the network thread only
  asio::thread_pool worker_;
};

namespace {

// One connection: reads requests one after another, each within the request timeout, and writes
// each answer before reading the next.
class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(tcp::socket socket, HttpServer::Impl& server) : stream_(std::move(socket)), server_(server) {
    beast::error_code ignored;
    const auto endpoint = stream_.socket().remote_endpoint(ignored);
    remoteAddress_ = ignored ? std::string() : endpoint.address().to_string();
    stream_.socket().set_option(tcp::no_delay(true), ignored);
  }

  void Start() { ReadRequest(); }

 private:
  void ReadRequest() {
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(kMaxHeaderBytes));
    parser_->body_limit(kMaxBodyBytes);
    stream_.expires_after(kRequestTimeout);
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code error, std::size_t) { self->OnRead(error); });
  }

  void OnRead(beast::error_code error) {
    if (error == http::error::body_limit) return Write(Refusal(413, "- refused: body too large"));
    if (error == http::error::header_limit) return Write(Refusal(431, "headers too large"));
    if (error == http::error::bad_target || error == http::error::bad_method || error == http::error::bad_version ||
        error == http::error::bad_field || error == http::error::bad_value || error == http::error::bad_line_ending ||
        error == http::error::bad_content_length || error == http::error::bad_chunk ||
        error == http::error::bad_transfer_encoding) {
      return Write(Refusal(400, "bad request"));
    }
    if (error) return Close();
    http::request<http::string_body> message = parser_->release();
    const bool keepAlive = message.keep_alive();
    const bool head = message.method() == http::verb::head;
    Request request = ToRequest(std::move(message), remoteAddress_);
    // No read while the answer is prepared; the deadline starts again for the write.
    stream_.expires_never();
    server_.Dispatch(std::move(request), [self = shared_from_this(), keepAlive, head](Reply reply) {
      if (!keepAlive) reply.close = true;
      if (head) reply.headOnly = true;
      self->Write(std::move(reply));
    });
  }

  void Write(Reply reply) {
    reply_ = std::move(reply);
    static constexpr std::string_view kClose = "Connection: close\r\n\r\n";
    static constexpr std::string_view kEnd = "\r\n";
    std::array<asio::const_buffer, 3> buffers = {
        asio::buffer(*reply_.head),
        reply_.close ? asio::buffer(kClose.data(), kClose.size()) : asio::buffer(kEnd.data(), kEnd.size()),
        reply_.body && !reply_.headOnly ? asio::buffer(*reply_.body) : asio::const_buffer()};
    stream_.expires_after(kWriteTimeout);
    asio::async_write(stream_, buffers, [self = shared_from_this()](beast::error_code error, std::size_t) {
      self->OnWrite(error);
    });
  }

  void OnWrite(beast::error_code error) {
    if (error || reply_.close) return Close();
    reply_ = {};
    ReadRequest();
  }

  void Close() {
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    stream_.close();
  }

  beast::tcp_stream stream_;
  HttpServer::Impl& server_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  Reply reply_;
  std::string remoteAddress_;
};

}  // namespace

std::string HttpServer::Impl::Start() {
  std::string error;
  std::unique_ptr<AccountStore> store = AccountStore::Open(config_.dataFolder / "quelda-server.sqlite3", error);
  if (!store) return error;
  handler_ = std::make_unique<RequestHandler>(config_, std::move(store));
  for (auto& [name, images] : handler_->LoadAllImages()) cache_.Put(name, std::move(images));

  beast::error_code code;
  const auto address = asio::ip::make_address(config_.listenAddress, code);
  if (code) return "bad listen address " + config_.listenAddress;
  const tcp::endpoint endpoint(address, config_.listenPort);
  acceptor_.open(endpoint.protocol(), code);
  if (!code) acceptor_.set_option(asio::socket_base::reuse_address(true), code);
  if (!code) acceptor_.bind(endpoint, code);
  if (!code) acceptor_.listen(asio::socket_base::max_listen_connections, code);
  if (code) return "cannot listen on " + config_.listenAddress + ":" + std::to_string(config_.listenPort) + ": " + code.message();
  port_ = acceptor_.local_endpoint().port();
  Accept();
  return {};
}

void HttpServer::Impl::Accept() {
  acceptor_.async_accept([this](beast::error_code error, tcp::socket socket) {
    if (error == asio::error::operation_aborted) return;
    if (error) {
      // Out of file descriptors, most likely: wait a moment instead of spinning.
      auto timer = std::make_shared<asio::steady_timer>(io_, kAcceptRetryDelay);
      timer->async_wait([this, timer](beast::error_code) { Accept(); });
      return;
    }
    std::make_shared<Session>(std::move(socket), *this)->Start();
    Accept();
  });
}

std::optional<Reply> HttpServer::Impl::AnswerFromMemory(const Request& request, const Query& query) {
  if (request.path == "/maps/map.adp") return MapRedirect(query);
  const std::string& key = query.Key();
  if (key != "bizcard" && key != "icon" && key != "banner" && key != "hlimage" && key != "click") return std::nullopt;
  const std::string name = NormaliseUserName(query.KeyValue());
  const AccountImages* images = cache_.Find(name);
  if (key == "click") {
    if (images && !images->clickTarget.empty()) return RedirectReply(images->clickTarget);
    return RedirectReply("/?info=" + PercentEncode(name));
  }
  const CachedImage* image = nullptr;
  if (key == "bizcard") image = images && images->card ? images->card.get() : cache_.PlaceholderCard().get();
  if (key == "icon") image = images && images->icon ? images->icon.get() : cache_.PlaceholderIcon().get();
  if (key == "banner") image = images && images->banner ? images->banner.get() : cache_.EmptyImage().get();
  if (key == "hlimage") {
    const std::string slotText = query.Get("n").value_or("");
    int slot = 0;
    for (char c : slotText.substr(0, 2)) slot = c >= '0' && c <= '9' ? slot * 10 + (c - '0') : -1000;
    const bool known = images && slot >= 1 && slot <= kHighlightSlots && images->highlights[static_cast<std::size_t>(slot - 1)];
    image = known ? images->highlights[static_cast<std::size_t>(slot - 1)].get() : cache_.EmptyImage().get();
  }
  return ServeImage(*image, request);
}

void HttpServer::Impl::Dispatch(Request request, Done done) {
  if (request.method == Request::Method::kOther) return done(Refusal(405, "method not allowed"));
  auto query = std::make_shared<Query>(Query::Parse(request.query));
  if (std::optional<Reply> reply = AnswerFromMemory(request, *query)) return done(std::move(*reply));
  auto shared = std::make_shared<Request>(std::move(request));
  const auto delay = CarriesCredential(query->Key())
                         ? throttle_.DelayFor(shared->remoteAddress, SignInThrottle::Clock::now())
                         : std::chrono::milliseconds(0);
  if (delay.count() == 0) return RunOnStoreThread(std::move(shared), std::move(query), std::move(done));
  auto timer = std::make_shared<asio::steady_timer>(io_, delay);
  timer->async_wait([this, timer, shared, query, done = std::move(done)](beast::error_code) mutable {
    RunOnStoreThread(std::move(shared), std::move(query), std::move(done));
  });
}

void HttpServer::Impl::RunOnStoreThread(std::shared_ptr<Request> request, std::shared_ptr<Query> query, Done done) {
  asio::post(worker_, [this, request, query, done = std::move(done)]() mutable {
    auto outcome = std::make_shared<Outcome>(handler_->Handle(*request, *query));
    // Back on the network thread: the cache learns about the change before the answer leaves, so
    // the next image request after a successful upload sees the new picture.
    asio::post(io_, [this, request, outcome, done = std::move(done)] {
      if (outcome->freshImages) cache_.Put(outcome->freshImages->first, std::move(outcome->freshImages->second));
      if (outcome->credential == Outcome::Credential::kRefused) {
        throttle_.RecordFailure(request->remoteAddress, SignInThrottle::Clock::now());
      } else if (outcome->credential == Outcome::Credential::kAccepted) {
        throttle_.RecordSuccess(request->remoteAddress);
      }
      done(std::move(outcome->reply));
    });
  });
}

HttpServer::HttpServer(ServerConfig config) : impl_(std::make_unique<Impl>(std::move(config))) {}

HttpServer::~HttpServer() {
  impl_->Stop();
  impl_->Join();
}

std::string HttpServer::Start() { return impl_->Start(); }
std::uint16_t HttpServer::Port() const { return impl_->Port(); }
void HttpServer::Run() { impl_->Io().run(); }
void HttpServer::Stop() { impl_->Stop(); }

}  // namespace quelda::server

#include "server/http_server.h"

// clang-format off
#include <utility>  // before Asio, whose awaitable.hpp needs std::exchange
// clang-format on

#include <sys/resource.h>

#include <array>
#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <ctime>
#include <future>
#include <iterator>
#include <optional>
#include <random>

#include "server/access_log.h"
#include "server/address_counter.h"
#include "server/body_budget.h"
#include "server/connection_limiter.h"
#include "server/forwarded_address.h"
#include "server/image_cache.h"
#include "server/query.h"
#include "server/request_handler.h"
#include "server/request_routes.h"
#include "server/server_limits.h"
#include "server/view_count_writer.h"
#include "server/view_counter.h"
#include "server/work_queue.h"
#include "text/credential.h"

namespace quelda::server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;

namespace {

// A name for one server's changes that no other server on the database picks: 64 random bits.
std::string ChangeSourceName() {
  std::random_device random;
  const std::uint64_t bits = (std::uint64_t{random()} << 32) | random();
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(bits));
  return text;
}

constexpr std::string_view kMapSearchRoot = "https://www.openstreetmap.org/search?query=";
constexpr std::chrono::milliseconds kAcceptRetryDelay{100};

Request::Method MethodOf(http::verb verb) {
  switch (verb) {
    case http::verb::get:
      return Request::Method::kGet;
    case http::verb::head:
      return Request::Method::kHead;
    case http::verb::post:
      return Request::Method::kPost;
    default:
      return Request::Method::kOther;
  }
}

std::string_view QueryOf(std::string_view target) {
  const auto question = target.find('?');
  return question == std::string_view::npos ? std::string_view() : target.substr(question + 1);
}

Request ToRequest(http::request<http::string_body>&& message, std::string clientGroup) {
  Request request;
  request.method = MethodOf(message.method());
  const std::string_view target(message.target().data(), message.target().size());
  request.path = std::string(target.substr(0, target.find('?')));
  request.query = std::string(QueryOf(target));
  if (auto found = message.find(http::field::if_none_match); found != message.end()) {
    request.ifNoneMatch = std::string(found->value());
  }
  if (auto found = message.find(http::field::if_modified_since); found != message.end()) {
    request.ifModifiedSince = std::string(found->value());
  }
  request.body = std::move(message.body());
  request.remoteAddress = std::move(clientGroup);
  return request;
}

// The unit of the per-address limits: an IPv4 address, or the /64 network of an IPv6 address
// (one subscriber usually has a whole /64 and could otherwise change address at will).
std::string ClientGroupOf(const asio::ip::address& address) {
  if (address.is_v6()) {
    const asio::ip::address_v6 v6 = address.to_v6();
    if (v6.is_v4_mapped()) return asio::ip::make_address_v4(asio::ip::v4_mapped, v6).to_string();
    asio::ip::address_v6::bytes_type bytes = v6.to_bytes();
    for (std::size_t i = 8; i < bytes.size(); ++i) bytes[i] = 0;
    return asio::ip::address_v6(bytes).to_string() + "/64";
  }
  return address.to_string();
}

// Only "chunked", alone and once, frames a body besides Content-Length. Anything else (identity,
// a list, an unknown coding, both framings at once, any coding in HTTP/1.0, which has none) may
// be read differently by a proxy in front of us, and the body would become a second request:
// refused.
bool FramingIsUnambiguous(const http::request_parser<http::string_body>& parser) {
  const auto& header = parser.get();
  const auto codings = header.equal_range(http::field::transfer_encoding);
  const auto count = std::distance(codings.first, codings.second);
  if (count == 0) return true;
  if (header.version() < 11) return false;
  if (count > 1 || header.count(http::field::content_length) != 0) return false;
  return beast::iequals(codings.first->value(), "chunked");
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

int StatusOf(const Reply& reply) {
  // "HTTP/1.1 200 ..."
  if (!reply.head || reply.head->size() < 12) return 0;
  return std::atoi(reply.head->substr(9, 3).c_str());
}

// The most connections the descriptor limit leaves room for.
std::size_t DescriptorRoom() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return SIZE_MAX;
  const auto available = static_cast<std::size_t>(limit.rlim_cur);
  return available > 2 * kReservedDescriptors ? available - kReservedDescriptors : available / 2;
}

}  // namespace

class HttpServer::Impl {
 public:
  using Done = std::function<void(Reply)>;

  explicit Impl(ServerConfig config)
      : config_(std::move(config)),
        connections_(std::min(config_.limits.maxConnections, DescriptorRoom()),
                     config_.limits.maxConnectionsPerAddress, kCrowdedPercent),
        bodies_(config_.limits.bodyBytesInFlight, config_.limits.bodyBytesPerClient),
        io_(1),
        acceptor_(io_),
        cache_(config_.limits.imageCacheBytes),
        views_(config_.countViews ? std::make_unique<ViewCounter>(config_.limits.viewCountKeys)
                                  : nullptr),
        proxies_(config_.trustedProxies),
        credentialQueue_(config_.limits.credentialJobs),
        pageQueue_(config_.limits.pageJobs),
        mailQueue_(kMaxMailJobs) {}

  std::string Start();
  void Dispatch(Request request, Done done);
  asio::io_context& Io() { return io_; }
  std::uint16_t Port() const { return port_; }
  ConnectionLimiter& Connections() { return connections_; }
  BodyBudget& Bodies() { return bodies_; }
  AccessLog& Log() { return log_; }
  const ServerConfig& Config() const { return config_; }
  const TrustedProxies& Proxies() const { return proxies_; }
  void Stop() {
    asio::post(io_, [this] {
      beast::error_code ignored;
      acceptor_.close(ignored);
      io_.stop();
    });
  }
  void Join() {
    listener_.reset();
    credentialQueue_.Join();
    pageQueue_.Join();
    mailQueue_.Join();
    // Last: page visits are counted on the page thread.
    if (viewWriter_) viewWriter_->Finish();
  }
  Stats GetStats();

 private:
  void Accept();
  template <class Stream>
  void StartSession(Stream stream, const tcp::endpoint& remote);
  std::string OpenStores();
  void AnswerImage(const Route& route, std::shared_ptr<Request> request,
                   std::shared_ptr<Query> query, Done done);
  Reply ImageReply(const Route& route, const AccountImages* images, const Request& request,
                   const Query& query);
  void CountImageView(const Route& route, const std::string& name, const AccountImages* images,
                      const Request& request, const Query& query);
  void WriteViewCounts();
  void RunCredentialWork(const Route& route, std::shared_ptr<Request> request,
                         std::shared_ptr<Query> query, Done done);
  void QueueCredentialWork(const Route& route, std::shared_ptr<Request> request,
                           std::shared_ptr<Query> query, Done done);
  void FinishCredentialWork(const Request& request, Outcome& outcome, std::uint64_t mark,
                            const Done& done);
  bool AdmitSlowedCheck(const Query& query, Done& done);
  void RunPageWork(const Route& route, std::shared_ptr<Request> request,
                   std::shared_ptr<Query> query, Done done);
  void OnChanged(const std::string& name);
  void SweepMails();
  void PurgeOldRecords();

  ServerConfig config_;
  // Sessions reach these until they are destroyed, which may be while io_ is torn down.
  ConnectionLimiter connections_;  // network thread
  BodyBudget bodies_;
  AccessLog log_;  // network thread
  asio::io_context io_;
  tcp::acceptor acceptor_;
  std::optional<ssl::context> tls_;
  std::uint16_t port_ = 0;
  std::unique_ptr<RequestHandler> handler_;  // its own threads, see RequestHandler
  ImageCache cache_;                         // network thread
  std::unique_ptr<ViewCounter> views_;       // null when views are not counted
  std::optional<asio::steady_timer> viewWrite_;
  TrustedProxies proxies_;
  // Per process by nature: it counts what this process holds for an address.
  LocalAddressCounter credentialChecks_;  // network thread
  LocalAddressCounter slowedAccounts_;    // network thread: checks in flight per slowed account
  std::optional<asio::steady_timer> mailSweep_;
  std::optional<asio::steady_timer> recordPurge_;
  // News of other replicas' uploads, posted to the network thread; stopped before the queues.
  std::unique_ptr<ChangeListener> listener_;
  // Writes the view counts with a connection of its own; finished after the queues that count.
  std::unique_ptr<ViewCountWriter> viewWriter_;
  // Last, so that they are joined before anything their jobs use goes away.
  BoundedWorkQueue credentialQueue_;
  BoundedWorkQueue pageQueue_;
  BoundedWorkQueue mailQueue_;  // password mails and the records they keep
};

namespace {

// One connection: reads requests one after another and writes each answer before reading the
// next. A request's line and headers come first; the key they name sets the body limit before a
// byte of the body is read, and the body's size is reserved from the shared budget.
template <class Stream>
class Session : public std::enable_shared_from_this<Session<Stream>>,
                public ConnectionLimiter::Connection {
 public:
  Session(Stream stream, HttpServer::Impl& server, std::string address, std::string group,
          bool fromProxy)
      : stream_(std::move(stream)),
        server_(server),
        address_(std::move(address)),
        group_(std::move(group)),
        fromProxy_(fromProxy) {
    beast::error_code ignored;
    Socket().set_option(tcp::no_delay(true), ignored);
  }
  ~Session() {
    server_.Connections().Remove(*this);
    ReleaseBody();
  }

  const std::string& Group() const { return group_; }

  void Start() {
    if constexpr (kTls) {
      Lowest().expires_after(server_.Connections().Crowded()
                                 ? server_.Config().limits.crowdedIdleTimeout
                                 : std::chrono::milliseconds(kRequestTimeout));
      stream_.async_handshake(ssl::stream_base::server,
                              [self = this->shared_from_this()](beast::error_code error) {
                                if (error) return self->Close();
                                self->ReadRequest();
                              });
    } else {
      ReadRequest();
    }
  }

  // Over the connection limit: a short plain answer written without waiting, then closed.
  void TurnAway() {
    if constexpr (!kTls) {
      static const std::string kBusy = ReplyHead(503) +
                                       "Retry-After: " + std::to_string(kRetryAfterSeconds) +
                                       "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
      beast::error_code ignored;
      Socket().non_blocking(true, ignored);
      Socket().write_some(asio::buffer(kBusy), ignored);
    }
    Close();
  }

  void CloseToMakeRoom() override { Close(); }

 private:
  // The unit of the per-address limits for a request: the connection's, or for a connection
  // from a trusted balancer the client it names (the balancer itself when it names none).
  std::string ClientOf(const http::request<http::string_body>& message) const {
    if (!fromProxy_) return group_;
    // A balancer may add a header line of its own after the client's: the last line counts.
    const auto [first, end] = message.equal_range("X-Forwarded-For");
    if (first == end) return address_;
    const auto last = std::prev(end);
    const auto client =
        ForwardedClient(std::string_view(last->value().data(), last->value().size()));
    return client ? ClientGroupOf(*client) : address_;
  }

  static constexpr bool kTls = !std::is_same_v<Stream, beast::tcp_stream>;

  beast::tcp_stream& Lowest() { return beast::get_lowest_layer(stream_); }
  tcp::socket& Socket() { return Lowest().socket(); }

  void ReadRequest() {
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(kMaxHeaderBytes));
    // Until the key is known only the largest limit of all; a larger announced body ends here.
    parser_->body_limit(kMaxBodyBytes);
    method_ = "-";
    target_ = "-";
    const auto now = std::chrono::steady_clock::now();
    deadline_ = now + kRequestTimeout;
    const bool crowded = server_.Connections().Crowded();
    Lowest().expires_at(crowded
                            ? std::min(deadline_, now + server_.Config().limits.crowdedIdleTimeout)
                            : deadline_);
    server_.Connections().SetIdle(*this, true);
    http::async_read_header(stream_, buffer_, *parser_,
                            [self = this->shared_from_this()](
                                beast::error_code error, std::size_t) { self->OnHeader(error); });
  }

  // A refusal for a read error, or nothing when the connection just ends.
  static std::optional<Reply> RefusalFor(beast::error_code error) {
    if (error == http::error::body_limit) return Refusal(413, "- refused: body too large");
    if (error == http::error::header_limit) return Refusal(431, "headers too large");
    if (error == http::error::bad_target || error == http::error::bad_method ||
        error == http::error::bad_version || error == http::error::bad_field ||
        error == http::error::bad_value || error == http::error::bad_line_ending ||
        error == http::error::bad_content_length || error == http::error::bad_chunk ||
        error == http::error::bad_chunk_extension || error == http::error::bad_transfer_encoding ||
        error == http::error::bad_obs_fold || error == http::error::buffer_overflow) {
      return Refusal(400, "bad request");
    }
    return std::nullopt;
  }

  void OnHeader(beast::error_code error) {
    server_.Connections().SetIdle(*this, false);
    if (error) {
      if (std::optional<Reply> refusal = RefusalFor(error)) return Refuse(std::move(*refusal));
      return Close();
    }
    const auto& header = parser_->get();
    method_ = std::string(header.method_string());
    target_ = std::string(header.target());
    if (!FramingIsUnambiguous(*parser_))
      return Refuse(Refusal(400, "bad request: unsupported transfer encoding"));
    if (MethodOf(header.method()) == Request::Method::kOther)
      return Refuse(MethodNotAllowedReply());
    const std::string_view target(target_);
    const std::size_t limit =
        FindRoute(MethodOf(header.method()), target.substr(0, target.find('?')),
                  Query::Parse(QueryOf(target)).Key())
            .bodyLimit;
    const auto announced = parser_->content_length();
    if (announced && *announced > limit) return Refuse(Refusal(413, "- refused: body too large"));
    const std::size_t reserve = announced            ? static_cast<std::size_t>(*announced)
                                : parser_->chunked() ? limit
                                                     : 0;
    if (reserve > 0) {
      std::string client = ClientOf(parser_->get());
      if (!server_.Bodies().TryReserve(client, reserve)) return Refuse(BusyReply());
      reserved_ = reserve;
      reservedFor_ = std::move(client);
    }
    parser_->body_limit(limit);
    Lowest().expires_at(deadline_);
    server_.Connections().SetReadingBody(*this, true);
    http::async_read(stream_, buffer_, *parser_,
                     [self = this->shared_from_this()](beast::error_code readError, std::size_t) {
                       self->OnRead(readError);
                     });
  }

  void OnRead(beast::error_code error) {
    server_.Connections().SetReadingBody(*this, false);
    if (error) {
      if (std::optional<Reply> refusal = RefusalFor(error)) return Refuse(std::move(*refusal));
      return Close();
    }
    http::request<http::string_body> message = parser_->release();
    const bool keepAlive = message.keep_alive();
    const bool head = message.method() == http::verb::head;
    Request request = ToRequest(std::move(message), ClientOf(message));
    // No read while the answer is prepared; the deadline starts again for the write.
    Lowest().expires_never();
    server_.Dispatch(std::move(request),
                     [self = this->shared_from_this(), keepAlive, head](Reply reply) {
                       if (!keepAlive) reply.close = true;
                       if (head) reply.headOnly = true;
                       self->Write(std::move(reply));
                     });
  }

  void Write(Reply reply) {
    server_.Log().Write(address_, method_, target_, StatusOf(reply));
    reply_ = std::move(reply);
    static constexpr std::string_view kClose = "Connection: close\r\n\r\n";
    static constexpr std::string_view kEnd = "\r\n";
    std::array<asio::const_buffer, 3> buffers = {
        asio::buffer(*reply_.head),
        reply_.close ? asio::buffer(kClose.data(), kClose.size())
                     : asio::buffer(kEnd.data(), kEnd.size()),
        reply_.body && !reply_.headOnly ? asio::buffer(*reply_.body) : asio::const_buffer()};
    Lowest().expires_after(kWriteTimeout);
    asio::async_write(stream_, buffers,
                      [self = this->shared_from_this()](beast::error_code error, std::size_t) {
                        self->OnWrite(error);
                      });
  }

  // An answer sent before the whole request was read; the connection closes after it.
  void Refuse(Reply reply) {
    linger_ = true;
    reply.close = true;
    Write(std::move(reply));
  }

  void OnWrite(beast::error_code error) {
    ReleaseBody();
    if (!error && reply_.close && linger_) return Linger();
    if (error || reply_.close) return Close();
    reply_ = {};
    ReadRequest();
  }

  // Reads and drops the rest of what the client sends until it closes, briefly.
  void Linger() {
    beast::error_code ignored;
    Socket().shutdown(tcp::socket::shutdown_send, ignored);
    Lowest().expires_after(kLingerTimeout);
    server_.Connections().SetIdle(*this, true);
    DrainSome();
  }

  void DrainSome() {
    drain_.resize(16 * 1024);
    Lowest().async_read_some(asio::buffer(drain_), [self = this->shared_from_this()](
                                                       beast::error_code error, std::size_t bytes) {
      self->drained_ += bytes;
      if (error || self->drained_ > kMaxLingerBytes) return self->Close();
      self->DrainSome();
    });
  }

  void ReleaseBody() {
    if (reserved_ == 0) return;
    server_.Bodies().Release(reservedFor_, reserved_);
    reserved_ = 0;
  }

  void Close() {
    server_.Connections().Remove(*this);
    beast::error_code ignored;
    Socket().shutdown(tcp::socket::shutdown_send, ignored);
    Socket().close(ignored);
  }

  Stream stream_;
  HttpServer::Impl& server_;
  std::string address_;  // for the log
  std::string group_;    // for the limits
  bool fromProxy_;       // a trusted balancer: the client is in X-Forwarded-For
  beast::flat_buffer buffer_{kMaxReadBufferBytes};
  std::optional<http::request_parser<http::string_body>> parser_;
  std::chrono::steady_clock::time_point deadline_;
  std::size_t reserved_ = 0;
  std::string reservedFor_;  // the client whose share it is
  bool linger_ = false;
  std::size_t drained_ = 0;
  std::string drain_;
  std::string method_;
  std::string target_;
  Reply reply_;
};

}  // namespace

std::string HttpServer::Impl::OpenStores() {
  const std::string location = DatabaseLocation(config_);
  std::string error;
  std::unique_ptr<AccountStore> store = OpenAccountStore(location, error);
  if (!store) return error;
  // Every server names its uploads for its own listener, which then leaves them out: the fresh
  // images are in memory already (see FinishCredentialWork).
  const std::string source = ChangeSourceName();
  store->SetChangeSource(source);
  std::unique_ptr<AccountStore> readStore = OpenAccountStore(location, error);
  if (!readStore) return error;
  std::unique_ptr<AccountStore> mailStore = OpenAccountStore(location, error);
  if (!mailStore) return error;
  handler_ = std::make_unique<RequestHandler>(config_, std::move(store), std::move(readStore),
                                              std::move(mailStore), views_.get());
  if (views_) {
    std::unique_ptr<AccountStore> viewStore = OpenAccountStore(location, error);
    if (!viewStore) return error;
    viewWriter_ = std::make_unique<ViewCountWriter>(*views_, std::move(viewStore));
    viewWrite_.emplace(io_);
    WriteViewCounts();
  }
  listener_ = ListenForChanges(location, source, [this](const std::string& name) {
    asio::post(io_, [this, name] { OnChanged(name); });
  });
  mailSweep_.emplace(io_);
  SweepMails();
  recordPurge_.emplace(io_);
  PurgeOldRecords();
  return {};
}

std::string HttpServer::Impl::Start() {
  std::string error = OpenStores();
  if (!error.empty()) return error;
  if (!config_.accessLog.empty()) {
    if (error = log_.Open(config_.accessLog); !error.empty()) return error;
  }
  if (!config_.tlsCertificate.empty()) {
    tls_.emplace(ssl::context::tls_server);
    tls_->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 |
                      ssl::context::no_sslv3 | ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1 |
                      ssl::context::single_dh_use);
    beast::error_code code;
    tls_->use_certificate_chain_file(config_.tlsCertificate.string(), code);
    if (code)
      return "cannot use the certificate " + config_.tlsCertificate.string() + ": " +
             code.message();
    tls_->use_private_key_file(config_.tlsKey.string(), ssl::context::pem, code);
    if (code) return "cannot use the key " + config_.tlsKey.string() + ": " + code.message();
  }

  beast::error_code code;
  const auto address = asio::ip::make_address(config_.listenAddress, code);
  if (code) return "bad listen address " + config_.listenAddress;
  const tcp::endpoint endpoint(address, config_.listenPort);
  acceptor_.open(endpoint.protocol(), code);
  if (!code) acceptor_.set_option(asio::socket_base::reuse_address(true), code);
  if (!code) acceptor_.bind(endpoint, code);
  if (!code) acceptor_.listen(asio::socket_base::max_listen_connections, code);
  if (code)
    return "cannot listen on " + config_.listenAddress + ":" + std::to_string(config_.listenPort) +
           ": " + code.message();
  port_ = acceptor_.local_endpoint().port();
  Accept();
  return {};
}

template <class Stream>
void HttpServer::Impl::StartSession(Stream stream, const tcp::endpoint& remote) {
  // A balancer's connections carry many clients: the per-address connection limit is not for
  // them (each is its own group); their requests are counted by the client they name.
  const bool fromProxy = proxies_.Contains(remote.address());
  const std::string address = remote.address().to_string();
  std::string group = fromProxy ? "proxy " + address + " " + std::to_string(remote.port())
                                : ClientGroupOf(remote.address());
  auto session = std::make_shared<Session<Stream>>(std::move(stream), *this, address,
                                                   std::move(group), fromProxy);
  if (!connections_.Admit(*session, session->Group())) return session->TurnAway();
  session->Start();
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
    beast::error_code code;
    const tcp::endpoint remote = socket.remote_endpoint(code);
    if (!code) {
      if (tls_) {
        StartSession(
            beast::ssl_stream<beast::tcp_stream>(beast::tcp_stream(std::move(socket)), *tls_),
            remote);
      } else {
        StartSession(beast::tcp_stream(std::move(socket)), remote);
      }
    }
    Accept();
  });
}

Reply HttpServer::Impl::ImageReply(const Route& route, const AccountImages* images,
                                   const Request& request, const Query& query) {
  const CachedImage* image = cache_.EmptyImage().get();
  switch (route.image) {
    case ImageKind::kClick:
      if (images && !images->clickTarget.empty()) return RedirectReply(images->clickTarget);
      return RedirectReply("/?info=" + PercentEncode(NormaliseUserName(query.KeyValue())));
    case ImageKind::kCard:
      image = images && images->card ? images->card.get() : cache_.PlaceholderCard().get();
      break;
    case ImageKind::kIcon:
      image = images && images->icon ? images->icon.get() : cache_.PlaceholderIcon().get();
      break;
    case ImageKind::kBanner:
      if (images && images->banner) image = images->banner.get();
      break;
    case ImageKind::kHighlight: {
      const std::string slotText = query.Get("n").value_or("");
      int slot = 0;
      for (char c : slotText.substr(0, 2))
        slot = c >= '0' && c <= '9' ? slot * 10 + (c - '0') : -1000;
      if (images && slot >= 1 && slot <= kHighlightSlots &&
          images->highlights[static_cast<std::size_t>(slot - 1)])
        image = images->highlights[static_cast<std::size_t>(slot - 1)].get();
      break;
    }
    case ImageKind::kNone:
      break;
  }
  return ServeImage(*image, request);
}

// Images are answered from memory; an account not in memory is loaded once on the page thread,
// however many ask for it meanwhile. Without the database a held image is still answered; one
// that is not held gets "unavailable".
void HttpServer::Impl::AnswerImage(const Route& route, std::shared_ptr<Request> request,
                                   std::shared_ptr<Query> query, Done done) {
  const std::string name = NormaliseUserName(query->KeyValue());
  if (!IsValidAccountName(name)) return done(ImageReply(route, nullptr, *request, *query));
  if (const AccountImages* images = cache_.Find(name)) {
    CountImageView(route, name, images, *request, *query);
    return done(ImageReply(route, images, *request, *query));
  }
  const bool first =
      cache_.Wait(name, [this, &route, name, request, query, done](const AccountImages* images) {
        if (!images) return done(UnavailableReply());
        CountImageView(route, name, images, *request, *query);
        done(ImageReply(route, images, *request, *query));
      });
  if (!first) return;
  const bool queued = pageQueue_.TryPost([this, name] {
    try {
      auto images = std::make_shared<AccountImages>(handler_->LoadImages(name));
      asio::post(io_, [this, name, images] { cache_.Loaded(name, std::move(*images)); });
    } catch (const std::exception&) {
      asio::post(io_, [this, name] { cache_.LoadFailed(name); });
    }
  });
  if (!queued) cache_.LoadFailed(name);
}

// A mail reader showing the card (or the icon a signature may show instead), or a click on the
// banner, of an account with something deployed. Not counted: HEAD requests (link checkers), and
// the images of the owner's own test page, whose addresses carry "refresh".
void HttpServer::Impl::CountImageView(const Route& route, const std::string& name,
                                      const AccountImages* images, const Request& request,
                                      const Query& query) {
  if (!views_ || request.method != Request::Method::kGet || !images) return;
  const bool card = route.image == ImageKind::kCard || route.image == ImageKind::kIcon;
  const bool click = route.image == ImageKind::kClick;
  if (card && images->card && !query.Get("refresh")) {
    views_->Count(name, ViewKind::kCardFetch, UtcDay(std::time(nullptr)));
  } else if (click && (images->card || images->banner)) {
    views_->Count(name, ViewKind::kBannerClick, UtcDay(std::time(nullptr)));
  }
}

void HttpServer::Impl::WriteViewCounts() {
  viewWriter_->Write();
  viewWrite_->expires_after(config_.limits.viewFlushInterval);
  viewWrite_->async_wait([this](beast::error_code error) {
    if (!error) WriteViewCounts();
  });
}

void HttpServer::Impl::Dispatch(Request request, Done done) {
  if (request.method == Request::Method::kOther) return done(MethodNotAllowedReply());
  auto query = std::make_shared<Query>(Query::Parse(request.query));
  const Route& route = FindRoute(request.method, request.path, query->Key());
  auto shared = std::make_shared<Request>(std::move(request));
  switch (route.lane) {
    case Lane::kMapRedirect:
      return done(MapRedirect(*query));
    case Lane::kImage:
      return AnswerImage(route, std::move(shared), std::move(query), std::move(done));
    case Lane::kCredential:
      return RunCredentialWork(route, std::move(shared), std::move(query), std::move(done));
    case Lane::kPage:
      return RunPageWork(route, std::move(shared), std::move(query), std::move(done));
  }
}

// A job's answer: the handler's, "unavailable" when the database cannot be reached, or an
// internal error.
template <class Work>
std::shared_ptr<Outcome> OutcomeOf(Work&& work) {
  try {
    return std::make_shared<Outcome>(work());
  } catch (const StoreUnavailable&) {
    return std::make_shared<Outcome>(UnavailableReply());
  } catch (const std::exception&) {
    return std::make_shared<Outcome>(Refusal(500, "internal error"));
  }
}

void HttpServer::Impl::RunCredentialWork(const Route& route, std::shared_ptr<Request> request,
                                         std::shared_ptr<Query> query, Done done) {
  // Counted from here to the answer, through the throttle's wait: parallel guesses from one
  // address beyond the few allowed are turned away before they cost anything.
  if (!credentialChecks_.TryAcquire(request->remoteAddress,
                                    config_.limits.credentialChecksPerAddress)) {
    return done(BusyReply());
  }
  if (!route.carriesCredential)
    return QueueCredentialWork(route, std::move(request), std::move(query), std::move(done));
  // The failure counts are in the store, shared by every replica: looked up on the page thread,
  // then the request waits here (on a timer, holding no thread) for as long as they say.
  auto answer = std::make_shared<Done>(std::move(done));
  const bool queued = pageQueue_.TryPost([this, &route, request, query, answer] {
    std::optional<std::chrono::milliseconds> delay;
    try {
      delay = handler_->ThrottleDelay(request->remoteAddress, NormaliseUserName(query->KeyValue()));
    } catch (const std::exception&) {
    }
    asio::post(io_, [this, &route, request, query, delay, done = std::move(*answer)]() mutable {
      if (!delay) {
        credentialChecks_.Release(request->remoteAddress);
        return done(UnavailableReply());
      }
      if (delay->count() > 0 && !AdmitSlowedCheck(*query, done)) {
        credentialChecks_.Release(request->remoteAddress);
        return done(BusyReply());
      }
      auto timer = std::make_shared<asio::steady_timer>(io_, *delay);
      timer->async_wait(
          [this, timer, &route, request, query, done = std::move(done)](beast::error_code) mutable {
            QueueCredentialWork(route, std::move(request), std::move(query), std::move(done));
          });
    });
  });
  if (!queued) {
    credentialChecks_.Release(request->remoteAddress);
    (*answer)(BusyReply());
  }
}

// A slowed-down account is checked once at a time, whatever the addresses asking: guesses spread
// over many addresses would otherwise all be answered after the delay. The slot is given back
// with the answer (done is called on the network thread).
bool HttpServer::Impl::AdmitSlowedCheck(const Query& query, Done& done) {
  std::string account = NormaliseUserName(query.KeyValue());
  if (!slowedAccounts_.TryAcquire(account, kMaxChecksPerSlowedAccount)) return false;
  done = [this, account = std::move(account), inner = std::move(done)](Reply reply) {
    slowedAccounts_.Release(account);
    inner(std::move(reply));
  };
  return true;
}

// The answer callbacks hold their connection. A job moves its callback into what it posts back, so
// that a connection is only ever released on the network thread.
void HttpServer::Impl::QueueCredentialWork(const Route& route, std::shared_ptr<Request> request,
                                           std::shared_ptr<Query> query, Done done) {
  auto answer = std::make_shared<Done>(std::move(done));
  const std::uint64_t mark = cache_.ChangeMark();
  const bool queued = credentialQueue_.TryPost([this, &route, request, query, answer, mark] {
    std::shared_ptr<Outcome> outcome =
        OutcomeOf([&] { return handler_->Handle(route, *request, *query); });
    // Handed to the mail thread before the answer leaves: the work a password mail takes for a
    // name that exists never delays this answer or the next one, so timing tells nothing.
    if (std::function<void()> after = std::move(outcome->afterReply)) {
      mailQueue_.TryPost([after = std::move(after)] {
        try {
          after();
        } catch (const std::exception&) {
          // A mail that could not be queued: the request was answered, as for any name.
        }
      });
    }
    asio::post(io_, [this, request, outcome, mark, done = std::move(*answer)] {
      FinishCredentialWork(*request, *outcome, mark, done);
    });
  });
  if (!queued) {
    credentialChecks_.Release(request->remoteAddress);
    (*answer)(BusyReply());
  }
}

void HttpServer::Impl::FinishCredentialWork(const Request& request, Outcome& outcome,
                                            std::uint64_t mark, const Done& done) {
  credentialChecks_.Release(request.remoteAddress);
  // The cache learns about the change before the answer leaves, so the next image request after
  // a successful upload sees the new picture.
  if (outcome.freshImages)
    cache_.Put(outcome.freshImages->first, std::move(outcome.freshImages->second), mark);
  done(std::move(outcome.reply));
}

void HttpServer::Impl::RunPageWork(const Route& route, std::shared_ptr<Request> request,
                                   std::shared_ptr<Query> query, Done done) {
  auto answer = std::make_shared<Done>(std::move(done));
  const bool queued = pageQueue_.TryPost([this, &route, request, query, answer] {
    std::shared_ptr<Outcome> outcome =
        OutcomeOf([&] { return handler_->HandlePage(route, *request, *query); });
    asio::post(io_, [outcome, done = std::move(*answer)] { done(std::move(outcome->reply)); });
  });
  if (!queued) (*answer)(BusyReply());
}

void HttpServer::Impl::OnChanged(const std::string& name) {
  if (name.empty()) {
    cache_.Clear();
  } else {
    cache_.Invalidate(name);
  }
  handler_->ForgetPages(name);
}

// Mails another replica queued and could not hand over, or that this one could not: looked for
// now and then, on the mail thread.
void HttpServer::Impl::SweepMails() {
  mailQueue_.TryPost([this] {
    try {
      handler_->DeliverQueuedMails();
    } catch (const std::exception&) {
      // The database is away: the next sweep tries again.
    }
  });
  mailSweep_->expires_after(kMailSweepInterval);
  mailSweep_->async_wait([this](beast::error_code error) {
    if (!error) SweepMails();
  });
}

void HttpServer::Impl::PurgeOldRecords() {
  mailQueue_.TryPost([this] {
    try {
      handler_->PurgeOldRecords();
    } catch (const std::exception&) {
      // The database is away: the next round tries again.
    }
  });
  recordPurge_->expires_after(kRecordPurgeInterval);
  recordPurge_->async_wait([this](beast::error_code error) {
    if (!error) PurgeOldRecords();
  });
}

HttpServer::Stats HttpServer::Impl::GetStats() {
  std::promise<Stats> promise;
  std::future<Stats> future = promise.get_future();
  asio::post(io_, [&] {
    Stats stats;
    stats.connections = connections_.Count();
    stats.evictedConnections = connections_.Evicted();
    stats.bodyBytesInFlight = bodies_.Used();
    stats.credentialJobs = credentialQueue_.Pending();
    stats.pageJobs = pageQueue_.Pending();
    stats.mailJobs = mailQueue_.Pending();
    stats.imageCacheBytes = cache_.Bytes();
    stats.imageLoads = cache_.Loads();
    stats.infoPagesRendered = handler_->InfoPagesRendered();
    stats.slowHashes = handler_->SlowHashes();
    promise.set_value(stats);
  });
  return future.get();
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
HttpServer::Stats HttpServer::GetStats() { return impl_->GetStats(); }

}  // namespace quelda::server

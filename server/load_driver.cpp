// The mixed load of server/scripts/mixed_load.sh and cluster_test.sh: some clients re-deploy their
// cards in a loop (card picture, description, a highlight picture) while many mail readers fetch
// random cards. Every fetched card must come back with status 200 and decode as a GIF of the
// card's size stamped with the account's name; every deploy step must be answered with the account
// name. Each card picture carries a new version: no fetch may get a card older than one confirmed
// more than kFreshness before it asked, whether through the server (or balancer) or from the
// replicas watched directly (--watch). At the end every account's last confirmed card must be
// served everywhere. Talks to 127.0.0.1 only, runs for a bounded time, prints requests/s for each
// side and the errors, and exits non-zero on any error.
// clang-format off
#include <utility>  // before Asio, whose awaitable.hpp needs std::exchange

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
// clang-format on

#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "codecs/gif_decoder.h"
#include "document/card_stamp.h"
#include "server/load_card_versions.h"

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

constexpr std::chrono::seconds kExchangeTimeout{10};
constexpr int kMaxSeconds = 600;
constexpr int kMaxClients = 5000;
constexpr std::size_t kMaxAnswerBytes = 4 * 1024 * 1024;
constexpr std::size_t kMaxLatencySamples = 10'000'000;
constexpr int kErrorsShown = 5;
// How long after a confirmed upload any replica may still serve the card before it.
constexpr std::chrono::seconds kFreshness{1};
// A watched replica that is away (killed) is asked again after this pause.
constexpr std::chrono::milliseconds kAwayPause{100};
// Clients watching each replica directly.
constexpr int kWatchersPerReplica = 2;
// The deploy steps, in the order the program sends them, and the file each uploads.
constexpr std::array<std::pair<const char*, const char*>, 3> kDeploySteps = {
    {{"gifimage", "card.gif"}, {"gifinfo", "card.info"}, {"hlight73", "hlight73.gif"}}};

using quelda::server::load::VersionLog;

struct Options {
  std::uint16_t port = 0;
  std::vector<std::uint16_t> watch;  // replicas asked directly, besides the balancer at `port`
  bool replicaMayDie = false;        // deploys left unanswered are counted, not errors
  std::filesystem::path accounts;    // one folder per account, as quelda-server-demo writes them
  int deployers = 20;
  int readers = 200;
  int seconds = 20;
};

struct Account {
  std::string name, id;
  std::array<std::string, kDeploySteps.size()> uploads;
  quelda::Bitmap card;
  int width = 0, height = 0;
  std::uint32_t versionsSent = 0;
  VersionLog confirmed;
};

struct Side {
  std::uint64_t requests = 0;
  std::uint64_t errors = 0;
  std::uint64_t tolerated = 0;  // unanswered deploys, or a watched replica away
  Clock::duration maxStale{};
  std::vector<std::uint32_t> latencyMicros;

  void Record(Clock::duration took, bool ok, const std::string& what) {
    ++requests;
    if (latencyMicros.size() < kMaxLatencySamples) {
      latencyMicros.push_back(static_cast<std::uint32_t>(std::min<std::int64_t>(
          std::chrono::duration_cast<std::chrono::microseconds>(took).count(), UINT32_MAX)));
    }
    if (ok) return;
    if (errors++ < kErrorsShown) std::cerr << "error: " << what << "\n";
  }
};

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::optional<quelda::Bitmap> Decoded(const std::string& bytes) {
  quelda::GifDecodeResult result = quelda::DecodeGif(
      std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  return std::move(result.bitmap);
}

// One client: a keep-alive connection that sends one request after another until the end time,
// reconnecting after an error or a closed connection.
class Client : public std::enable_shared_from_this<Client> {
 public:
  Client(asio::io_context& io, tcp::endpoint server, Clock::time_point end, Side& side)
      : stream_(io), pause_(io), server_(server), end_(end), side_(side) {}
  virtual ~Client() = default;
  void SetSource(asio::ip::address_v4 source) { source_ = source; }

  void Next() {
    if (Clock::now() >= end_) return Close();
    request_ = MakeRequest();
    request_.set(http::field::host, "127.0.0.1");
    request_.keep_alive(true);
    request_.prepare_payload();
    started_ = Clock::now();
    stream_.expires_after(kExchangeTimeout);
    if (connected_) return Write();
    if (source_) {
      // From an address of its own, as a person at another computer: the server's per-address
      // limits count each deployer apart, directly or through the balancer's X-Forwarded-For.
      beast::error_code error;
      stream_.socket().open(tcp::v4(), error);
      if (!error) stream_.socket().bind(tcp::endpoint(*source_, 0), error);
      if (error) return Fail("bind: " + error.message());
    }
    stream_.async_connect(server_, [self = shared_from_this()](beast::error_code error) {
      if (error) return self->Fail("connect: " + error.message());
      self->connected_ = true;
      self->Write();
    });
  }

 protected:
  virtual http::request<http::string_body> MakeRequest() = 0;
  // Empty when the answer is right, else what is wrong with it.
  virtual std::string Check(const http::response<http::string_body>& answer) = 0;
  // Whether a failed exchange is expected now and then (a replica killed on purpose).
  virtual bool ToleratesFailure() const { return false; }
  Clock::time_point Started() const { return started_; }
  Side& SideOf() { return side_; }

 private:
  void Write() {
    http::async_write(stream_, request_,
                      [self = shared_from_this()](beast::error_code error, std::size_t) {
                        if (error) return self->Fail("write: " + error.message());
                        self->Read();
                      });
  }

  void Read() {
    parser_.emplace();
    parser_->body_limit(kMaxAnswerBytes);
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code error, std::size_t) {
                       if (error) return self->Fail("read: " + error.message());
                       const http::response<http::string_body>& answer = self->parser_->get();
                       const std::string problem = self->Check(answer);
                       self->side_.Record(Clock::now() - self->started_, problem.empty(), problem);
                       if (!answer.keep_alive()) self->Close();
                       self->Next();
                     });
  }

  void Fail(const std::string& what) {
    Close();
    if (!ToleratesFailure()) {
      side_.Record(Clock::now() - started_, false, what);
      return Next();
    }
    ++side_.tolerated;
    pause_.expires_after(kAwayPause);
    pause_.async_wait([self = shared_from_this()](beast::error_code) { self->Next(); });
  }

  void Close() {
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
    stream_.close();
    buffer_.clear();
    connected_ = false;
  }

  beast::tcp_stream stream_;
  asio::steady_timer pause_;
  std::optional<asio::ip::address_v4> source_;
  tcp::endpoint server_;
  Clock::time_point end_;
  Side& side_;
  bool connected_ = false;
  Clock::time_point started_;
  http::request<http::string_body> request_;
  beast::flat_buffer buffer_;
  std::optional<http::response_parser<http::string_body>> parser_;
};

// A mail reader: fetches the card of a random account.
class Reader : public Client {
 public:
  Reader(asio::io_context& io, tcp::endpoint server, Clock::time_point end, Side& side,
         const std::vector<Account>& accounts, unsigned seed, bool watcher = false)
      : Client(io, server, end, side), accounts_(accounts), random_(seed), watcher_(watcher) {}

 private:
  http::request<http::string_body> MakeRequest() override {
    current_ =
        &accounts_[std::uniform_int_distribution<std::size_t>(0, accounts_.size() - 1)(random_)];
    return {http::verb::get, "/?bizcard=" + current_->name, 11};
  }

  std::string Check(const http::response<http::string_body>& answer) override {
    if (answer.result_int() != 200)
      return "card of " + current_->name + ": status " + std::to_string(answer.result_int());
    const std::optional<quelda::Bitmap> card = Decoded(answer.body());
    if (!card) return "card of " + current_->name + ": not a GIF";
    if (card->Width() != current_->width || card->Height() != current_->height) {
      return "card of " + current_->name + ": wrong size";
    }
    // The stamp tells whose card it is: a reader must never get another account's card.
    const std::vector<std::uint8_t> stamp = quelda::ReadCodeRow(*card, card->Height() - 1);
    if (std::string(stamp.begin(), stamp.end()) != current_->name)
      return "card of " + current_->name + ": not its card";
    const std::uint32_t version = quelda::server::load::CardVersion(*card);
    const Clock::duration stale = current_->confirmed.StaleFor(version, Started());
    SideOf().maxStale = std::max(SideOf().maxStale, stale);
    if (stale > kFreshness) {
      return "card of " + current_->name + ": version " + std::to_string(version) + " served " +
             std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(stale).count()) +
             " ms after a newer one was confirmed";
    }
    return {};
  }
  // A watched replica may be the one killed: it is asked again when it is back, if ever.
  bool ToleratesFailure() const override { return watcher_; }

  const std::vector<Account>& accounts_;
  std::mt19937 random_;
  bool watcher_;
  const Account* current_ = nullptr;
};

// An account owner re-deploying the card: picture, description, highlight, again and again.
class Deployer : public Client {
 public:
  Deployer(asio::io_context& io, tcp::endpoint server, Clock::time_point end, Side& side,
           Account& account, bool replicaMayDie)
      : Client(io, server, end, side), account_(account), replicaMayDie_(replicaMayDie) {}

 private:
  http::request<http::string_body> MakeRequest() override {
    step_ = (step_ + 1) % kDeploySteps.size();
    http::request<http::string_body> request{
        http::verb::post,
        "/?" + std::string(kDeploySteps[step_].first) + "=" + account_.name + "&id=" + account_.id,
        11};
    request.set(http::field::content_type, "application/x-www-form-urlencoded");
    if (step_ == 0) {
      version_ = ++account_.versionsSent;
      request.body() = quelda::server::load::VersionedCard(account_.card, version_);
    } else {
      request.body() = account_.uploads[step_];
    }
    return request;
  }

  std::string Check(const http::response<http::string_body>& answer) override {
    const std::string& page = answer.body();
    const auto start = page.find("<body>");
    const bool named = start != std::string::npos &&
                       page.compare(start + 6, account_.name.size(), account_.name) == 0;
    if (answer.result_int() == 200 && named) {
      if (step_ == 0) account_.confirmed.Confirmed(version_, Clock::now());
      return {};
    }
    if (replicaMayDie_) {
      ++SideOf().tolerated;
      return {};
    }
    return std::string(kDeploySteps[step_].first) + " of " + account_.name + ": status " +
           std::to_string(answer.result_int()) + ", " +
           page.substr(start == std::string::npos ? 0 : start, 80);
  }

  bool ToleratesFailure() const override { return replicaMayDie_; }

  Account& account_;
  bool replicaMayDie_;
  std::size_t step_ = kDeploySteps.size() - 1;
  std::uint32_t version_ = 0;
};

bool ParseCount(const char* text, int low, int high, int& out) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < low || value > high) return false;
  out = static_cast<int>(value);
  return true;
}

// "8701,8702,8703"
bool ParsePorts(const std::string& text, std::vector<std::uint16_t>& ports) {
  std::size_t start = 0;
  while (start <= text.size()) {
    const auto comma = std::min(text.find(',', start), text.size());
    int port = 0;
    if (!ParseCount(text.substr(start, comma - start).c_str(), 1, 65535, port)) return false;
    ports.push_back(static_cast<std::uint16_t>(port));
    start = comma + 1;
  }
  return !ports.empty();
}

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    int port = 0;
    bool ok = true;
    if (option == "--port") {
      ok = ParseCount(argv[i + 1], 1, 65535, port);
      options.port = static_cast<std::uint16_t>(port);
    } else if (option == "--accounts") {
      options.accounts = argv[i + 1];
    } else if (option == "--deployers") {
      ok = ParseCount(argv[i + 1], 0, kMaxClients, options.deployers);
    } else if (option == "--readers") {
      ok = ParseCount(argv[i + 1], 0, kMaxClients, options.readers);
    } else if (option == "--seconds") {
      ok = ParseCount(argv[i + 1], 1, kMaxSeconds, options.seconds);
    } else if (option == "--watch") {
      ok = ParsePorts(argv[i + 1], options.watch);
    } else if (option == "--replica-may-die") {
      int yes = 0;
      ok = ParseCount(argv[i + 1], 0, 1, yes);
      options.replicaMayDie = yes == 1;
    } else {
      ok = false;
    }
    if (!ok) return false;
  }
  return argc % 2 == 1 && options.port != 0 && !options.accounts.empty();
}

std::vector<Account> LoadAccounts(const std::filesystem::path& folder) {
  std::vector<Account> accounts;
  std::vector<std::filesystem::path> folders;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
    if (entry.is_directory()) folders.push_back(entry.path());
  }
  std::sort(folders.begin(), folders.end());
  for (const std::filesystem::path& path : folders) {
    Account account{ReadFile(path / "name"), ReadFile(path / "id"), {}, {}, 0, 0, 0, {}};
    for (std::size_t i = 0; i < kDeploySteps.size(); ++i)
      account.uploads[i] = ReadFile(path / kDeploySteps[i].second);
    const std::optional<quelda::Bitmap> card = Decoded(account.uploads[0]);
    if (account.name.empty() || account.id.empty() || !card) {
      std::cerr << "quelda-server-load: " << path.string() << " is not a demonstration deploy\n";
      return {};
    }
    account.width = card->Width();
    account.height = card->Height();
    account.card = std::move(*card);
    accounts.push_back(std::move(account));
  }
  return accounts;
}

double Percentile(std::vector<std::uint32_t>& samples, double fraction) {
  if (samples.empty()) return 0;
  const auto at = static_cast<std::size_t>(fraction * static_cast<double>(samples.size() - 1));
  std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(at),
                   samples.end());
  return samples[at] / 1000.0;
}

void Report(const char* label, Side& side, double seconds) {
  const double p50 = Percentile(side.latencyMicros, 0.5),
               p99 = Percentile(side.latencyMicros, 0.99);
  std::printf(
      "%-8s %9llu requests %10.1f req/s  p50 %7.2f ms  p99 %7.2f ms  errors %llu  tolerated %llu  "
      "oldest card %lld ms\n",
      label, static_cast<unsigned long long>(side.requests),
      static_cast<double>(side.requests) / seconds, p50, p99,
      static_cast<unsigned long long>(side.errors), static_cast<unsigned long long>(side.tolerated),
      static_cast<long long>(
          std::chrono::duration_cast<std::chrono::milliseconds>(side.maxStale).count()));
}

// One GET on a fresh connection; nothing when the server cannot be reached.
std::optional<http::response<http::string_body>> FetchOnce(std::uint16_t port,
                                                           const std::string& target) {
  asio::io_context io;
  beast::tcp_stream stream(io);
  beast::error_code error;
  stream.expires_after(kExchangeTimeout);
  stream.connect(tcp::endpoint(asio::ip::make_address_v4("127.0.0.1"), port), error);
  if (error) return std::nullopt;
  http::request<http::string_body> request{http::verb::get, target, 11};
  request.set(http::field::host, "127.0.0.1");
  http::write(stream, request, error);
  beast::flat_buffer buffer;
  http::response_parser<http::string_body> parser;
  parser.body_limit(kMaxAnswerBytes);
  if (!error) http::read(stream, buffer, parser, error);
  if (error) return std::nullopt;
  return parser.release();
}

// After the run (and the freshness allowance), every account's last confirmed card must be what
// the balancer and every watched replica still up serve: a confirmed upload is never lost.
int CountLostUploads(const std::vector<Account>& accounts, const Options& options) {
  std::this_thread::sleep_for(kFreshness);
  std::vector<std::uint16_t> ports = {options.port};
  ports.insert(ports.end(), options.watch.begin(), options.watch.end());
  int lost = 0;
  for (std::uint16_t port : ports) {
    for (const Account& account : accounts) {
      const auto answer = FetchOnce(port, "/?bizcard=" + account.name);
      if (!answer && port != options.port) {
        std::printf("port %u is away; its cards are not checked\n", port);
        break;
      }
      const std::optional<quelda::Bitmap> card =
          answer && answer->result_int() == 200 ? Decoded(answer->body()) : std::nullopt;
      const std::uint32_t version = card ? quelda::server::load::CardVersion(*card) : 0;
      if (version >= account.confirmed.Latest()) continue;
      if (lost++ < kErrorsShown) {
        std::cerr << "error: port " << port << " serves version " << version << " of "
                  << account.name << ", confirmed " << account.confirmed.Latest() << "\n";
      }
    }
  }
  std::printf("confirmed uploads lost: %d\n", lost);
  return lost;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::cerr << "usage: quelda-server-load --port PORT --accounts DIR [--deployers N] [--readers "
                 "N] [--seconds S] [--watch PORT,...] [--replica-may-die 0|1]\n"
                 "  DIR holds one folder per deployed account, as quelda-server-demo writes them;\n"
                 "  --watch: replicas behind the balancer at PORT, also asked directly\n";
    return 2;
  }
  std::vector<Account> accounts = LoadAccounts(options.accounts);
  if (accounts.empty()) {
    std::cerr << "quelda-server-load: no accounts in " << options.accounts.string() << "\n";
    return 2;
  }
  // Versions are told apart by their order, which one deployer per account keeps.
  if (static_cast<std::size_t>(options.deployers) > accounts.size()) {
    std::cerr << "quelda-server-load: more deployers than accounts\n";
    return 2;
  }
  asio::io_context io(1);
  const tcp::endpoint server(asio::ip::make_address_v4("127.0.0.1"), options.port);
  const Clock::time_point begin = Clock::now();
  const Clock::time_point end = begin + std::chrono::seconds(options.seconds);
  Side deploys, fetches, watches;
  for (int i = 0; i < options.deployers; ++i) {
    Account& account = accounts[static_cast<std::size_t>(i)];
    auto deployer =
        std::make_shared<Deployer>(io, server, end, deploys, account, options.replicaMayDie);
    // 127.0.1.1, 127.0.1.2, ...: all of 127/8 is loopback.
    deployer->SetSource(asio::ip::address_v4(0x7F000100u + static_cast<std::uint32_t>(i) + 1));
    deployer->Next();
  }
  for (int i = 0; i < options.readers; ++i) {
    std::make_shared<Reader>(io, server, end, fetches, accounts, static_cast<unsigned>(i) + 1)
        ->Next();
  }
  unsigned seed = 1000;
  for (std::uint16_t port : options.watch) {
    const tcp::endpoint replica(asio::ip::make_address_v4("127.0.0.1"), port);
    for (int i = 0; i < kWatchersPerReplica; ++i)
      std::make_shared<Reader>(io, replica, end, watches, accounts, ++seed, true)->Next();
  }
  io.run();
  const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
  std::printf("%d deployers, %d readers, %d accounts, %.1f s\n", options.deployers, options.readers,
              static_cast<int>(accounts.size()), seconds);
  Report("deploys", deploys, seconds);
  Report("fetches", fetches, seconds);
  if (!options.watch.empty()) Report("watches", watches, seconds);
  // What the driver itself took of the machine, which it shares with the servers it measures.
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("driver cpu %.1f s\n",
              static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                  static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6);
  const int lost = CountLostUploads(accounts, options);
  const std::uint64_t errors = deploys.errors + fetches.errors + watches.errors + lost;
  std::printf("errors: %llu\n", static_cast<unsigned long long>(errors));
  // A side that had clients but got nothing done is a failure too.
  const bool stalled = (options.deployers > 0 && deploys.requests == 0) ||
                       (options.readers > 0 && fetches.requests == 0);
  return errors == 0 && !stalled ? 0 : 1;
}

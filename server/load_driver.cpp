// The mixed load of server/scripts/mixed_load.sh: some clients re-deploy their cards in a loop
// (card picture, description, a highlight picture) while many mail readers fetch random cards.
// Every fetched card must come back with status 200 and decode as a GIF of the card's size stamped
// with the account's name; every deploy step must be answered with the account name. Talks to
// 127.0.0.1 only, runs for a bounded time, prints requests/s for each side and the errors, and
// exits non-zero on any error.
// clang-format off
#include <utility>  // before Asio, whose awaitable.hpp needs std::exchange

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
// clang-format on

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
#include <vector>

#include "codecs/gif_decoder.h"
#include "document/card_stamp.h"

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
// The deploy steps, in the order the program sends them, and the file each uploads.
constexpr std::array<std::pair<const char*, const char*>, 3> kDeploySteps = {
    {{"gifimage", "card.gif"}, {"gifinfo", "card.info"}, {"hlight73", "hlight73.gif"}}};

struct Options {
  std::uint16_t port = 0;
  std::filesystem::path accounts;  // one folder per account, as quelda-server-demo writes them
  int deployers = 20;
  int readers = 200;
  int seconds = 20;
};

struct Account {
  std::string name, id;
  std::array<std::string, kDeploySteps.size()> uploads;
  int width = 0, height = 0;
};

struct Side {
  std::uint64_t requests = 0;
  std::uint64_t errors = 0;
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
      : stream_(io), server_(server), end_(end), side_(side) {}
  virtual ~Client() = default;

  void Next() {
    if (Clock::now() >= end_) return Close();
    request_ = MakeRequest();
    request_.set(http::field::host, "127.0.0.1");
    request_.keep_alive(true);
    request_.prepare_payload();
    started_ = Clock::now();
    stream_.expires_after(kExchangeTimeout);
    if (connected_) return Write();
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
    side_.Record(Clock::now() - started_, false, what);
    Close();
    Next();
  }

  void Close() {
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
    stream_.close();
    buffer_.clear();
    connected_ = false;
  }

  beast::tcp_stream stream_;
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
         const std::vector<Account>& accounts, unsigned seed)
      : Client(io, server, end, side), accounts_(accounts), random_(seed) {}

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
    return {};
  }

  const std::vector<Account>& accounts_;
  std::mt19937 random_;
  const Account* current_ = nullptr;
};

// An account owner re-deploying the card: picture, description, highlight, again and again.
class Deployer : public Client {
 public:
  Deployer(asio::io_context& io, tcp::endpoint server, Clock::time_point end, Side& side,
           const Account& account)
      : Client(io, server, end, side), account_(account) {}

 private:
  http::request<http::string_body> MakeRequest() override {
    step_ = (step_ + 1) % kDeploySteps.size();
    http::request<http::string_body> request{
        http::verb::post,
        "/?" + std::string(kDeploySteps[step_].first) + "=" + account_.name + "&id=" + account_.id,
        11};
    request.set(http::field::content_type, "application/x-www-form-urlencoded");
    request.body() = account_.uploads[step_];
    return request;
  }

  std::string Check(const http::response<http::string_body>& answer) override {
    const std::string& page = answer.body();
    const auto start = page.find("<body>");
    const bool named = start != std::string::npos &&
                       page.compare(start + 6, account_.name.size(), account_.name) == 0;
    if (answer.result_int() == 200 && named) return {};
    return std::string(kDeploySteps[step_].first) + " of " + account_.name + ": status " +
           std::to_string(answer.result_int()) + ", " +
           page.substr(start == std::string::npos ? 0 : start, 80);
  }

  const Account& account_;
  std::size_t step_ = kDeploySteps.size() - 1;
};

bool ParseCount(const char* text, int low, int high, int& out) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < low || value > high) return false;
  out = static_cast<int>(value);
  return true;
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
    Account account{ReadFile(path / "name"), ReadFile(path / "id"), {}, 0, 0};
    for (std::size_t i = 0; i < kDeploySteps.size(); ++i)
      account.uploads[i] = ReadFile(path / kDeploySteps[i].second);
    const std::optional<quelda::Bitmap> card = Decoded(account.uploads[0]);
    if (account.name.empty() || account.id.empty() || !card) {
      std::cerr << "quelda-server-load: " << path.string() << " is not a demonstration deploy\n";
      return {};
    }
    account.width = card->Width();
    account.height = card->Height();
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
  std::printf("%-8s %9llu requests %10.1f req/s  p50 %7.2f ms  p99 %7.2f ms  errors %llu\n", label,
              static_cast<unsigned long long>(side.requests),
              static_cast<double>(side.requests) / seconds, p50, p99,
              static_cast<unsigned long long>(side.errors));
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::cerr << "usage: quelda-server-load --port PORT --accounts DIR [--deployers N] [--readers "
                 "N] [--seconds S]\n"
                 "  DIR holds one folder per deployed account, as quelda-server-demo writes them\n";
    return 2;
  }
  const std::vector<Account> accounts = LoadAccounts(options.accounts);
  if (accounts.empty()) {
    std::cerr << "quelda-server-load: no accounts in " << options.accounts.string() << "\n";
    return 2;
  }
  asio::io_context io(1);
  const tcp::endpoint server(asio::ip::make_address_v4("127.0.0.1"), options.port);
  const Clock::time_point begin = Clock::now();
  const Clock::time_point end = begin + std::chrono::seconds(options.seconds);
  Side deploys, fetches;
  for (int i = 0; i < options.deployers; ++i) {
    const Account& account = accounts[static_cast<std::size_t>(i) % accounts.size()];
    std::make_shared<Deployer>(io, server, end, deploys, account)->Next();
  }
  for (int i = 0; i < options.readers; ++i) {
    std::make_shared<Reader>(io, server, end, fetches, accounts, static_cast<unsigned>(i) + 1)
        ->Next();
  }
  io.run();
  const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
  std::printf("%d deployers, %d readers, %d accounts, %.1f s\n", options.deployers, options.readers,
              static_cast<int>(accounts.size()), seconds);
  Report("deploys", deploys, seconds);
  Report("fetches", fetches, seconds);
  const std::uint64_t errors = deploys.errors + fetches.errors;
  std::printf("errors: %llu\n", static_cast<unsigned long long>(errors));
  // A side that had clients but got nothing done is a failure too.
  const bool stalled = (options.deployers > 0 && deploys.requests == 0) ||
                       (options.readers > 0 && fetches.requests == 0);
  return errors == 0 && !stalled ? 0 : 1;
}

#include "server/smtp_client.h"

// clang-format off
#include <utility>  // before Asio, whose awaitable.hpp needs std::exchange

#include <boost/asio.hpp>
// clang-format on

#include <algorithm>
#include <optional>

#include "server/mail_message.h"
#include "server/smtp_reply.h"

namespace quelda::server {
namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using Status = SmtpResult::Status;

// How often a wait looks at the cancel flag.
constexpr std::chrono::milliseconds kCancelCheckInterval{50};
constexpr std::string_view kLineEnd = "\r\n";

// An envelope address we put between angle brackets: no blanks, controls or brackets, which
// would let a user's address add a command of its own.
bool IsSafeEnvelopeAddress(std::string_view address) {
  if (address.empty() || address.size() > kMaxEmailLength) return false;
  return std::none_of(address.begin(), address.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7f || c == '<' || c == '>';
  });
}

std::string HelloNameOf(const std::string& name) {
  const bool hostChars =
      !name.empty() && name.size() <= 253 && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '.' || c == '-';
      });
  if (!hostChars) return "localhost";
  // An address literal goes in brackets.
  const bool ipv4 = std::all_of(name.begin(), name.end(),
                                [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
  return ipv4 ? "[" + name + "]" : name;
}

SmtpResult Failure(Status status, std::string detail) { return {status, std::move(detail)}; }

// One conversation with the relay. Each network operation is started asynchronously and the
// context run until it completes, its deadline passes or the caller cancels; then the socket is
// closed, which ends the operation.
class Dialogue {
 public:
  Dialogue(const SmtpSettings& settings, const std::atomic<bool>* cancelled)
      : settings_(settings), cancelled_(cancelled), socket_(io_), resolver_(io_) {}

  SmtpResult Run(const MailEnvelope& mail);

 private:
  bool Connect();
  std::optional<SmtpReply> ReadReply(std::string_view stage);
  std::optional<SmtpReply> Command(const std::string& line, std::string_view stage);
  bool Expect(const std::optional<SmtpReply>& reply, int expectedClass, std::string_view stage);
  SmtpResult QuitAfterFailure();
  template <typename Start, typename Abort>
  bool Wait(Start start, Abort abort, std::string_view stage, std::size_t* transferred = nullptr);

  const SmtpSettings& settings_;
  const std::atomic<bool>* cancelled_;
  asio::io_context io_;
  tcp::socket socket_;
  tcp::resolver resolver_;
  std::string input_;
  bool broken_ = false;
  SmtpResult failure_;
};

template <typename Start, typename Abort>
bool Dialogue::Wait(Start start, Abort abort, std::string_view stage, std::size_t* transferred) {
  bool done = false;
  boost::system::error_code error;
  std::size_t bytes = 0;
  start([&](boost::system::error_code code, std::size_t count) {
    done = true;
    error = code;
    bytes = count;
  });
  const auto deadline = std::chrono::steady_clock::now() + settings_.stepTimeout;
  io_.restart();
  while (!done) {
    if (cancelled_ != nullptr && cancelled_->load()) {
      failure_ = Failure(Status::kTemporaryFailure, std::string(stage) + ": cancelled");
      break;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) {
      failure_ = Failure(Status::kTemporaryFailure, std::string(stage) + ": timed out");
      break;
    }
    io_.run_for(
        std::min<std::chrono::steady_clock::duration>(kCancelCheckInterval, deadline - now));
  }
  if (!done) {
    // The handler still refers to this frame: let it run (with "aborted") before returning.
    abort();
    io_.restart();
    io_.run();
    broken_ = true;
    return false;
  }
  if (error) {
    failure_ = Failure(Status::kTemporaryFailure, std::string(stage) + ": " + error.message());
    broken_ = true;
    return false;
  }
  if (transferred != nullptr) *transferred = bytes;
  return true;
}

bool Dialogue::Connect() {
  tcp::resolver::results_type endpoints;
  const auto resolve = [&](auto handler) {
    resolver_.async_resolve(
        settings_.host, std::to_string(settings_.port),
        [&endpoints, handler](boost::system::error_code error, tcp::resolver::results_type found) {
          endpoints = std::move(found);
          handler(error, 0);
        });
  };
  if (!Wait(
          resolve, [this] { resolver_.cancel(); }, "resolving the relay"))
    return false;
  const auto connect = [&](auto handler) {
    asio::async_connect(
        socket_, endpoints,
        [handler](boost::system::error_code error, const tcp::endpoint&) { handler(error, 0); });
  };
  return Wait(
      connect, [this] { socket_.close(); }, "connecting to the relay");
}

std::optional<SmtpReply> Dialogue::ReadReply(std::string_view stage) {
  SmtpReplyReader reader;
  for (;;) {
    std::size_t lineBytes = 0;
    const auto read = [this](auto handler) {
      asio::async_read_until(socket_, asio::dynamic_buffer(input_, kMaxSmtpReplyLineBytes),
                             kLineEnd, handler);
    };
    if (!Wait(
            read, [this] { socket_.close(); }, stage, &lineBytes))
      return std::nullopt;
    const std::string line = input_.substr(0, lineBytes - kLineEnd.size());
    input_.erase(0, lineBytes);
    switch (reader.AddLine(line)) {
      case SmtpReplyReader::State::kComplete:
        return reader.Reply();
      case SmtpReplyReader::State::kNeedMore:
        continue;
      case SmtpReplyReader::State::kMalformed:
        // Out of step with the relay: nothing more can be said on this connection.
        failure_ = Failure(Status::kTemporaryFailure, std::string(stage) + ": malformed reply");
        broken_ = true;
        return std::nullopt;
    }
  }
}

std::optional<SmtpReply> Dialogue::Command(const std::string& line, std::string_view stage) {
  const auto write = [this, &line](auto handler) {
    asio::async_write(socket_, asio::buffer(line), handler);
  };
  if (!Wait(
          write, [this] { socket_.close(); }, stage))
    return std::nullopt;
  return ReadReply(stage);
}

bool Dialogue::Expect(const std::optional<SmtpReply>& reply, int expectedClass,
                      std::string_view stage) {
  if (!reply) return false;
  if (reply->Class() == expectedClass) return true;
  const Status status = reply->Class() == 5 ? Status::kPermanentFailure : Status::kTemporaryFailure;
  failure_ = Failure(status, std::string(stage) + " refused: " + std::to_string(reply->code) + " " +
                                 HeaderValue(reply->text));
  return false;
}

SmtpResult Dialogue::QuitAfterFailure() {
  // A polite end when the connection still works; its answer changes nothing.
  if (!broken_) Command("QUIT\r\n", "QUIT");
  return failure_;
}

SmtpResult Dialogue::Run(const MailEnvelope& mail) {
  if (!IsSafeEnvelopeAddress(mail.from) || !IsSafeEnvelopeAddress(mail.to)) {
    return Failure(Status::kPermanentFailure, "unsafe envelope address");
  }
  if (!Connect()) return failure_;
  if (!Expect(ReadReply("greeting"), 2, "greeting")) return QuitAfterFailure();
  const std::string hello = HelloNameOf(settings_.helloName);
  std::optional<SmtpReply> greeted = Command("EHLO " + hello + "\r\n", "EHLO");
  // An old relay refuses EHLO with 5xx; it still knows HELO.
  if (greeted && greeted->Class() == 5) greeted = Command("HELO " + hello + "\r\n", "HELO");
  if (!Expect(greeted, 2, "EHLO")) return QuitAfterFailure();
  if (!Expect(Command("MAIL FROM:<" + mail.from + ">\r\n", "MAIL FROM"), 2, "MAIL FROM"))
    return QuitAfterFailure();
  if (!Expect(Command("RCPT TO:<" + mail.to + ">\r\n", "RCPT TO"), 2, "RCPT TO"))
    return QuitAfterFailure();
  if (!Expect(Command("DATA\r\n", "DATA"), 3, "DATA")) return QuitAfterFailure();
  if (!Expect(Command(DotStuffed(mail.message) + ".\r\n", "end of data"), 2, "end of data"))
    return QuitAfterFailure();
  // The relay has taken the mail; the end of the conversation cannot undo that.
  Command("QUIT\r\n", "QUIT");
  return {Status::kSent, {}};
}

}  // namespace

SmtpResult SendBySmtp(const SmtpSettings& settings, const MailEnvelope& mail,
                      const std::atomic<bool>* cancelled) {
  Dialogue dialogue(settings, cancelled);
  return dialogue.Run(mail);
}

}  // namespace quelda::server

/*
 * A scripted SMTP server on a loopback port for tests. The constructor binds a port chosen by the
 * system and starts one thread that accepts connections one at a time. On each connection it
 * greets the client, reads CRLF-ended lines and logs each command. It answers from the script
 * first, then from a built-in table, then with 502, and collects the message text after DATA.
 * Commands, message texts and the count of finished sessions are shared with the test thread under
 * a mutex, and WaitForSessions blocks on a condition variable. The destructor sets stopping_,
 * which the accept and read loops check at least every 20 ms.
 */
#include "fake_smtp_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>

namespace quelda::server::testing {
namespace {

constexpr int kPollMilliseconds = 20;
// Once more than 1 MiB is buffered without a CRLF, the session ends instead of letting the buffer
// grow.
constexpr std::size_t kMaxLineBytes = 1 << 20;

const std::map<std::string, std::string>& UsualReplies() {
  static const std::map<std::string, std::string> replies = {
      {"EHLO", "250-fake.test greets you\r\n250-8BITMIME\r\n250 SIZE 100000"},
      {"HELO", "250 fake.test"},
      {"MAIL", "250 2.1.0 ok"},
      {"RCPT", "250 2.1.5 ok"},
      {"DATA", "354 end with a dot"},
      {".", "250 2.0.0 queued"},
      {"QUIT", "221 bye"},
  };
  return replies;
}

std::string WordOf(const std::string& line) {
  // The word is everything before the first space or colon, upper-cased. For example, "mail
  // FROM:<a>" gives "MAIL", and "." stays ".".
  std::string word = line.substr(0, line.find_first_of(" :"));
  for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return word;
}

bool SendAll(int socket, const std::string& text) {
  std::size_t sent = 0;
  while (sent < text.size()) {
    // Loops because send may write only part of the text. MSG_NOSIGNAL turns a write to a closed
    // peer into an error return instead of a SIGPIPE that would end the test process.
    const ssize_t n = ::send(socket, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

FakeSmtpServer::FakeSmtpServer(FakeSmtpScript script) : script_(std::move(script)) {
  listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free port, and getsockname reads it back. If bind, listen or
  // getsockname fails, port_ is not set here.
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::listen(listener_, 8) == 0 &&
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port_ = ntohs(address.sin_port);
  }
  thread_ = std::thread([this] { Serve(); });
}

FakeSmtpServer::~FakeSmtpServer() {
  stopping_ = true;
  thread_.join();
  ::close(listener_);
}

std::vector<std::string> FakeSmtpServer::Commands() const {
  std::lock_guard lock(mutex_);
  return commands_;
}

std::vector<std::string> FakeSmtpServer::RawData() const {
  std::lock_guard lock(mutex_);
  return data_;
}

int FakeSmtpServer::FinishedSessions() const {
  std::lock_guard lock(mutex_);
  return finished_;
}

bool FakeSmtpServer::WaitForSessions(int count, std::chrono::seconds limit) const {
  std::unique_lock lock(mutex_);
  // Returns whether at least `count` sessions finished before the limit passed.
  return changed_.wait_for(lock, limit, [&] { return finished_ >= count; });
}

void FakeSmtpServer::Serve() {
  int number = 0;
  while (!stopping_) {
    pollfd waiting{listener_, POLLIN, 0};
    // The short timeout lets the loop check stopping_ again even when no client connects.
    if (::poll(&waiting, 1, kPollMilliseconds) <= 0) continue;
    const int socket = ::accept(listener_, nullptr, nullptr);
    if (socket < 0) continue;
    // Sessions are numbered from 0 in accept order, and ReplyTo compares the number with
    // busySessions.
    Session(socket, number++);
    ::close(socket);
    // A session is counted only after its socket is closed, so a test that waited for it sees the
    // connection already ended.
    std::lock_guard lock(mutex_);
    ++finished_;
    changed_.notify_all();
  }
}

bool FakeSmtpServer::ReadLine(int socket, std::string& buffer, std::string& line) {
  for (;;) {
    if (const auto end = buffer.find("\r\n"); end != std::string::npos) {
      line = buffer.substr(0, end);
      buffer.erase(0, end + 2);
      return true;
    }
    if (stopping_ || buffer.size() > kMaxLineBytes) return false;
    pollfd waiting{socket, POLLIN, 0};
    if (::poll(&waiting, 1, kPollMilliseconds) <= 0) continue;
    char chunk[4096];
    const ssize_t n = ::recv(socket, chunk, sizeof chunk, 0);
    // A return of 0 means the client closed the connection; together with errors, it ends the line
    // reading.
    if (n <= 0) return false;
    buffer.append(chunk, static_cast<std::size_t>(n));
  }
}

std::string FakeSmtpServer::ReplyTo(const std::string& word, int number) const {
  // With busySessions 2, sessions 0 and 1 get 451 for MAIL, and session 2 onward is answered
  // normally.
  if (word == "MAIL" && number < script_.busySessions) return "451 4.3.2 busy, try later";
  // Scripted replies take precedence over the usual table, including the reply to "." that ends
  // the message text.
  if (const auto found = script_.replies.find(word); found != script_.replies.end())
    return found->second;
  if (const auto usual = UsualReplies().find(word); usual != UsualReplies().end())
    return usual->second;
  return "502 5.5.1 unknown command";
}

void FakeSmtpServer::Session(int socket, int number) {
  std::string buffer, line;
  // A silent session never greets. It reads and drops lines until the client closes, a line grows
  // too long, or the server stops.
  if (script_.silent) {
    while (ReadLine(socket, buffer, line)) {
    }
    return;
  }
  if (!SendAll(socket, script_.greeting + "\r\n")) return;
  while (ReadLine(socket, buffer, line)) {
    const std::string word = WordOf(line);
    {
      std::lock_guard lock(mutex_);
      commands_.push_back(line);
    }
    std::string reply = ReplyTo(word, number);
    // Only a 354 answer to DATA switches to reading message text; a scripted refusal keeps the
    // session in command mode.
    if (word == "DATA" && reply.rfind("354", 0) == 0) {
      if (!SendAll(socket, reply + "\r\n")) return;
      std::string data;
      while (ReadLine(socket, buffer, line) && line != ".") data += line + "\r\n";
      // If the connection ends before the lone dot, the message text is dropped and the session
      // ends without a reply.
      if (line != ".") return;
      {
        std::lock_guard lock(mutex_);
        data_.push_back(data);
      }
      reply = ReplyTo(".", number);
    }
    // QUIT ends the session only after its reply has been sent.
    if (!SendAll(socket, reply + "\r\n") || word == "QUIT") return;
  }
}

}  // namespace quelda::server::testing

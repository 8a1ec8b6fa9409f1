#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quelda::server::testing {

// How the fake relay behaves.
struct FakeSmtpScript {
  std::string greeting = "220 fake.test ESMTP";
  // Replies by command word ("EHLO", "HELO", "MAIL", "RCPT", "DATA", "QUIT") and by "." for the
  // end of the data; lines of a multi-line reply are separated by CR LF. Missing words get the
  // usual success reply.
  std::map<std::string, std::string> replies;
  // The first this many connections answer MAIL FROM with "451" (a busy relay).
  int busySessions = 0;
  // Accepts connections and never answers.
  bool silent = false;
};

// An SMTP server on 127.0.0.1 and a free port that serves one connection at a time on its own
// thread and records the dialogue.
class FakeSmtpServer {
 public:
  explicit FakeSmtpServer(FakeSmtpScript script = {});
  ~FakeSmtpServer();
  FakeSmtpServer(const FakeSmtpServer&) = delete;
  FakeSmtpServer& operator=(const FakeSmtpServer&) = delete;

  std::uint16_t Port() const { return port_; }
  // Every line the clients sent outside the data, in order, over all connections.
  std::vector<std::string> Commands() const;
  // The data of every mail as it arrived: dot-stuffed, without the final "." line.
  std::vector<std::string> RawData() const;
  int FinishedSessions() const;
  // Waits until that many connections have ended; false after `limit` (a hung test is worse
  // than a failed one).
  bool WaitForSessions(int count, std::chrono::seconds limit = std::chrono::seconds(20)) const;

 private:
  void Serve();
  void Session(int socket, int number);
  bool ReadLine(int socket, std::string& buffer, std::string& line);
  std::string ReplyTo(const std::string& word, int number) const;

  FakeSmtpScript script_;
  int listener_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<std::string> commands_;
  std::vector<std::string> data_;
  int finished_ = 0;
  std::thread thread_;
};

// Polls `done` until it holds or `limit` passes; what it returns is `done()`'s last answer.
template <typename Predicate>
bool WaitUntil(Predicate done, std::chrono::seconds limit = std::chrono::seconds(20)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return done();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

}  // namespace quelda::server::testing

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "online/awaited_answer.h"

namespace quelda {

class AccountSession;
class CommonDialogs;
class OneShotTimer;
class RequestListener;
class RequestWindow;
class TextTable;
class CardDocument;
class TimerSource;
class WebBrowser;
struct DeployProgress;

// What the request engine works with; the program, the command-line tool and tests each give
// their own.
struct RequestEngineParts {
  WebBrowser& browser;
  TimerSource& timers;
  CommonDialogs& dialogs;
  const TextTable& texts;
  AccountSession& session;
  CardDocument& info;
  DeployProgress& deploy;
  RequestWindow& window;
  RequestListener& listener;
  // The service server's root address ("http://127.0.0.1:8617/").
  std::string serverRoot;
};

// The deploy chain that an awaited upload (description or highlight image) belongs to.
enum class DeployChainKind { kNone, kCard, kBanner };

// The one conversation with the service server that the engine's parts share: which answer is
// awaited, which chain an upload belongs to, the request number that leaves older timers idle,
// and the sending of a request with the account's name and credential.
class RequestChannel {
 public:
  // How long a deploy chain waits between its steps, and before it disposes of its panel.
  static constexpr int kChainStepMs = 500;
  // The random part of uncached requests: 0 .. kRandomLimit - 1.
  static constexpr int kRandomLimit = 99999;

  explicit RequestChannel(RequestEngineParts parts);

  const RequestEngineParts& Parts() const { return parts_; }

  AwaitedAnswer Awaited() const { return awaited_; }
  void SetAwaited(AwaitedAnswer answer) { awaited_ = answer; }
  bool Idle() const { return awaited_ == AwaitedAnswer::kNothing; }
  DeployChainKind Chain() const { return chain_; }
  // Why the last answer did not come from the server (a network error, a time-out), or empty.
  const std::string& Failure() const { return failure_; }
  void SetFailure(std::string failure) { failure_ = std::move(failure); }
  void SetChain(DeployChainKind chain) { chain_ = chain; }

  // Stop, Cancel and another panel move the number on; timers of an older number are idle.
  std::uint64_t Number() const { return number_; }
  void LeaveOlderTimersIdle() { ++number_; }

  void SetRandom(std::function<int()> random) { random_ = std::move(random); }
  int Random() const { return random_(); }

  // The account name as requests carry it, its credential, and a request address with both.
  std::string Name() const;
  std::string Id() const;
  std::string Url(const std::string& key) const;

  // Credentials go to a server over plain HTTP only when the person agreed once.
  bool ConfirmCredentialsMayLeave();
  // What every upload for the account asks first: nothing awaited, an account name, and the
  // credentials allowed out (the question, when there is one, comes last).
  bool MaySendForAccount();
  // Awaits `answer` and sends the request: a GET without body, else a POST of the body.
  void Navigate(AwaitedAnswer answer, const std::string& url,
                const std::vector<std::uint8_t>* body);
  // The rules every card image upload shares (idle, signed in, an image to send, credentials
  // allowed out), then the image stamped with the account name and the server's host; false
  // when it may not be sent.
  bool StampUploadImage();

 private:
  RequestEngineParts parts_;
  std::function<int()> random_;
  AwaitedAnswer awaited_ = AwaitedAnswer::kNothing;
  DeployChainKind chain_ = DeployChainKind::kNone;
  std::string failure_;
  std::uint64_t number_ = 0;
  bool insecureRootAccepted_ = false;
};

// A timer of a request step: it remembers the request number of its start and does nothing
// when the number has moved on since.
class RequestStepTimer {
 public:
  RequestStepTimer(RequestChannel& channel, int intervalMs, std::function<void()> step);
  ~RequestStepTimer();
  void Start();
  bool Running() const;

 private:
  RequestChannel& channel_;
  std::unique_ptr<OneShotTimer> timer_;
  std::uint64_t number_ = 0;
};

}  // namespace quelda

#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/web_browser.h"

namespace quelda {

class AccountSession;
class Dialogs;
class OneShotTimer;
class RequestListener;
class RequestWindow;
class TLang;
class CardDocument;
class TimerSource;
struct DeployProgress;

// Which answer the engine waits for.
namespace request_state {
inline constexpr int kIdle = 0;
inline constexpr int kRegister = 1;
inline constexpr int kSignIn = 2;
inline constexpr int kCardImage = 3;
// Card description, highlight image or banner description.
inline constexpr int kUpload = 4;
inline constexpr int kReminderAddress = 43;
inline constexpr int kSendPassword = 44;
inline constexpr int kTemplateImage = 45;
inline constexpr int kTemplateInfo = 46;
inline constexpr int kBannerImage = 86;
}  // namespace request_state

// The ids of the fourteen e-mail and web information items, in highlight slot order 1..14: the
// "?hlight" key of slot n is the n-th of them. Slots 15..18 (street addresses) use 1..4.
inline constexpr std::array<int, 14> kHighlightKeys = {73,  76,  79,  82,  85,  88,  183,
                                                       150, 153, 156, 159, 162, 165, 187};

// The conversation with the service server, strictly one request at a time: a request state
// says which answer is awaited; multi-step operations (card deploy: image, description,
// highlight images; banner deploy: image, description) are chains in which each confirmed answer
// starts the next step through a timer, never from inside the browser's own event. Timers come
// from the injected source, so tests step time by hand.
//
// Every timer handler carries the request number of its start: Stop, Cancel, Close and a panel
// shown by anyone else increase the number, and a timer of an older number does nothing.
class RequestEngine {
 public:
  // Intervals of the engine's timers.
  static constexpr int kSignInDelayMs = 1000;  // Timer2
  static constexpr int kChainStepMs = 500;     // Timer4, Timer5, fr31_Timer2/3, fr86_Timer2/3
  // The random part of uncached requests: 0 .. kRandomLimit - 1.
  static constexpr int kRandomLimit = 99999;
  // The product identifier sent as the body of the send-password request.
  static constexpr const char* kProductIdentifier = "2384597";

  struct Parts {
    WebBrowser& browser;
    TimerSource& timers;
    Dialogs& dialogs;
    const TLang& texts;
    AccountSession& session;
    CardDocument& info;
    DeployProgress& deploy;
    RequestWindow& window;
    RequestListener& listener;
    // The service server's root address ("http://127.0.0.1:8617/").
    std::string serverRoot;
  };

  explicit RequestEngine(Parts parts);
  ~RequestEngine();
  RequestEngine(const RequestEngine&) = delete;
  RequestEngine& operator=(const RequestEngine&) = delete;

  // A source of the random whole numbers 0 .. kRandomLimit - 1 (tests fix it).
  void SetRandom(std::function<int()> random) { random_ = std::move(random); }

  int RequestState() const { return state_; }
  void SetRequestState(int state) { state_ = state; }
  std::uint64_t RequestNumber() const { return requestNumber_; }

  // The pop-up host shows a panel: the awaited answer is abandoned (it will be ignored) and the
  // timers of earlier steps do nothing.
  void AbandonRequest();
  // Stop and Cancel of the progress panel: the navigation stops and its answer never comes.
  void StopRequest();
  // Close of the progress panel: the window goes, the request goes on and its answer is handled.
  void LeaveRequestRunning();

  // Sign-in and registration.
  void BeginSignIn(const std::string& name, const std::string& password);
  // code 1 registers, 2 signs in; true when the navigation was started.
  bool SendAccountRequest(int code, const std::string& name, const std::string& password);
  void SignOutWithMessage(bool cannotVerify);
  const std::string& PendingName() const { return pendingName_; }
  const std::string& PendingPassword() const { return pendingPassword_; }

  // The requests of the chains and the reminder; each refuses silently when its conditions fail.
  void UploadCardImage();  // starts the card deploy chain (next panel kind 68)
  void UploadCardInfo();
  void UploadHighlight();
  void UploadBannerImage();  // starts the banner deploy chain (next panel kind 86)
  void UploadBannerInfo();
  void UploadTemplateImage();
  void UploadTemplateInfo();
  // Kind 43: the reminder address; kind 44: the send-password request.
  void SendReminderRequest(int kind);
  // The banner window's Apply: the description step of the banner chain without the image.
  void StartBannerDescription();

  // The browser's events.
  void WebBrowser1DocumentComplete(const BrowserAnswer& answer);
  void WebBrowser1ProgressChange(std::int64_t progress, std::int64_t maximum);

  // Chain state, for the window and tests.
  int FirstHighlightCounter() const { return firstCounter_; }
  int SecondHighlightCounter() const { return secondCounter_; }
  bool AnyTimerRunning() const;

 private:
  enum class Chain { kNone, kCard, kBanner };
  class ChainTimer;

  std::string Name() const;
  std::string Id() const;
  std::string Url(const std::string& key) const;
  bool Navigate(int state, const std::string& url, const std::vector<std::uint8_t>* body);
  bool ConfirmCredentialsMayLeave();
  // The rules every image upload shares (idle, signed in, an image to send, credentials allowed
  // out), then the image stamped with the account name and the server's host; false when it may not
  // be sent.
  bool StampUploadImage();
  void ReadAnswerFor(int state, const std::string& answer);
  void SignInAnswer(const std::string& answer);
  void ImageAnswer(const std::string& answer, Chain chain);
  void UploadAnswer(const std::string& answer);
  void AdvanceChain();
  void EndChain();
  void FailChain();
  void SignInTimerFired();
  void Timer4Fired();
  void Timer5Fired();
  void CardDescriptionTimerFired();
  void BannerDescriptionTimerFired();
  void DisposeTimerFired();
  bool SlotFilled(std::size_t slot) const;
  int Random() const;

  Parts parts_;
  std::function<int()> random_;
  int state_ = request_state::kIdle;
  std::uint64_t requestNumber_ = 0;
  Chain chain_ = Chain::kNone;
  std::string pendingName_;
  std::string pendingPassword_;
  int firstCounter_ = 0;
  int secondCounter_ = 0;
  bool insecureRootAccepted_ = false;
  std::unique_ptr<ChainTimer> timer2_;
  std::unique_ptr<ChainTimer> timer4_;
  std::unique_ptr<ChainTimer> timer5_;
  std::unique_ptr<ChainTimer> fr31Timer2_;
  std::unique_ptr<ChainTimer> fr31Timer3_;
  std::unique_ptr<ChainTimer> fr86Timer2_;
  std::unique_ptr<ChainTimer> fr86Timer3_;
};

}  // namespace quelda

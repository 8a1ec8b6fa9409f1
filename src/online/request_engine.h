#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "online/awaited_answer.h"
#include "online/banner_deploy_chain.h"
#include "online/card_deploy_chain.h"
#include "online/password_reminder_request.h"
#include "online/request_channel.h"
#include "online/sign_in_request.h"
#include "online/template_deploy_chain.h"

namespace quelda {

struct BrowserAnswer;

// The conversation with the service server, strictly one request at a time: the awaited answer
// says which request's answer the browser brings, and hands it to the part that sent it: sign-in
// and registration, the password reminder, the card and banner deploy chains, the template
// upload. Multi-step operations are chains in which each confirmed answer starts the next step
// through a timer, never from inside the browser's own event. Timers come from the injected
// source, so tests step time by hand.
//
// Every timer carries the request number of its start: Stop, Cancel and a panel shown by anyone
// else move the number on, and a timer of an older number does nothing. Close does not: it only
// hides the window, and the chain goes on to its end, so the server never keeps a mix of the old
// and the new card because the window was closed between two uploads.
class RequestEngine {
 public:
  using Parts = RequestEngineParts;
  // How long sign-in waits before it sends, and a chain between its steps.
  static constexpr int kSignInDelayMs = SignInRequest::kDelayMs;
  static constexpr int kChainStepMs = RequestChannel::kChainStepMs;

  explicit RequestEngine(Parts parts);
  ~RequestEngine();
  RequestEngine(const RequestEngine&) = delete;
  RequestEngine& operator=(const RequestEngine&) = delete;

  // A source of the random whole numbers 0 .. RequestChannel::kRandomLimit - 1 (tests fix it).
  void SetRandom(std::function<int()> random) { channel_.SetRandom(std::move(random)); }

  AwaitedAnswer Awaited() const { return channel_.Awaited(); }
  void SetAwaited(AwaitedAnswer answer) { channel_.SetAwaited(answer); }
  std::uint64_t RequestNumber() const { return channel_.Number(); }

  // The pop-up host shows a panel: the awaited answer is abandoned (it will be ignored) and the
  // timers of earlier steps do nothing.
  void AbandonRequest();
  // Stop and Cancel of the progress panel: the navigation stops and its answer never comes.
  void StopRequest();

  // Sign-in and registration.
  void BeginSignIn(const std::string& name, const std::string& password) {
    signIn_.Begin(name, password);
  }
  // `request` is kRegistration or kSignIn; true when the navigation was started.
  bool SendAccountRequest(AwaitedAnswer request, const std::string& name,
                          const std::string& password) {
    return signIn_.Send(request, name, password);
  }
  void SignOutWithMessage(bool cannotVerify) { signIn_.SignOutWithMessage(cannotVerify); }

  // The requests of the chains and the template upload; each refuses silently when its
  // conditions fail.
  void UploadCardImage() { cardChain_.UploadImage(); }
  void UploadCardInfo() { cardChain_.UploadDescription(); }
  void UploadBannerImage() { bannerChain_.UploadImage(); }
  void UploadBannerInfo() { bannerChain_.UploadDescription(); }
  // The banner window's Apply: the description step of the banner chain without the image.
  void StartBannerDescription() { bannerChain_.StartDescription(); }
  // Template > Deploy Private Template, once the size mode is in the card: the card image,
  // then the template description.
  void DeployPrivateTemplate() { templateChain_.Start(); }
  void UploadTemplateImage() { templateChain_.UploadImage(); }
  void UploadTemplateInfo() { templateChain_.UploadDescription(); }
  // The action step of a reminder's progress window: the reminder address or send-password
  // request, told apart by the window (ProgressPanelOf).
  void SendReminderRequest(PanelKind progressKind);

  // Chain state, for the window and tests.
  int FirstHighlightCounter() const { return cardChain_.FirstHighlightCounter(); }
  int SecondHighlightCounter() const { return cardChain_.SecondHighlightCounter(); }
  bool AnyTimerRunning() const;

 private:
  void AnswerArrived(const BrowserAnswer& page);
  void DownloadProgress(std::int64_t progress, std::int64_t maximum);
  void HandAnswerOver(AwaitedAnswer awaited, const std::string& answer);

  RequestChannel channel_;
  SignInRequest signIn_{channel_};
  PasswordReminderRequest reminder_{channel_};
  CardDeployChain cardChain_{channel_};
  BannerDeployChain bannerChain_{channel_};
  TemplateDeployChain templateChain_{channel_};
};

}  // namespace quelda

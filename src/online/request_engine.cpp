/*
 * Routes each browser answer to the request part that waits for it, and winds the channel down
 * when a request is stopped or abandoned. The constructor hooks the browser's answer and progress
 * events into the engine, and the destructor replaces them with an empty set, so the browser keeps
 * no callback into a destroyed engine. While the channel is idle an answer is dropped. Otherwise
 * the failure is stored on the channel and the body goes to the handler chosen by the awaited
 * answer.
 */
#include "online/request_engine.h"

#include "controllers/deploy_progress.h"
#include "document/card_document.h"
#include "online/request_client.h"
#include "platform/web_browser.h"
#include "text/credential.h"

namespace quelda {

RequestEngine::RequestEngine(Parts parts) : channel_(std::move(parts)) {
  channel_.Parts().browser.SetEvents(
      {[this](const BrowserAnswer& answer) { AnswerArrived(answer); },
       [this](std::int64_t progress, std::int64_t maximum) {
         DownloadProgress(progress, maximum);
       }});
}

RequestEngine::~RequestEngine() { channel_.Parts().browser.SetEvents({}); }

bool RequestEngine::AnyTimerRunning() const {
  return signIn_.TimerRunning() || cardChain_.TimerRunning() || bannerChain_.TimerRunning() ||
         templateChain_.TimerRunning();
}

void RequestEngine::AbandonRequest() {
  // With the awaited answer cleared, a late answer reaches HandAnswerOver as kNothing and goes
  // nowhere.
  channel_.SetAwaited(AwaitedAnswer::kNothing);
  channel_.LeaveOlderTimersIdle();
}

void RequestEngine::StopRequest() {
  // The browser is stopped first so its answer never arrives. The chain kind is read before it is
  // reset to kNone at the end, because the banner and card endings depend on it.
  channel_.Parts().browser.Stop();
  channel_.SetAwaited(AwaitedAnswer::kNothing);
  channel_.LeaveOlderTimersIdle();
  const RequestEngineParts& parts = channel_.Parts();
  if (channel_.Chain() == DeployChainKind::kBanner) parts.deploy.BannerChainEnded();
  if (channel_.Chain() == DeployChainKind::kCard) {
    // Stopped part way, the server may keep a mix of the card before and this one.
    parts.deploy.CardChainEndedEarly();
    // The listener hears of the failed chain as well as the deploy controller.
    parts.listener.ChainFailed(0);
  }
  channel_.SetChain(DeployChainKind::kNone);
}

void RequestEngine::SendReminderRequest(PanelKind progressKind) {
  // The progress panel's kind is compared with the panel of each reminder answer; a kind that
  // matches neither sends nothing.
  if (progressKind == ProgressPanelOf(AwaitedAnswer::kReminderAddress))
    reminder_.SendReminderAddress();
  else if (progressKind == ProgressPanelOf(AwaitedAnswer::kPasswordSent))
    reminder_.SendPassword();
}

void RequestEngine::AnswerArrived(const BrowserAnswer& page) {
  if (channel_.Idle()) return;
  // The receive gauge is filled before the hand-over, whatever the handler then does with the
  // answer.
  channel_.Parts().window.SetReceiveGauge(RequestWindow::kReceiveGaugeFull, 0);
  // The failure is stored before the hand-over so the handlers can read it from the channel.
  channel_.SetFailure(page.failure);
  HandAnswerOver(channel_.Awaited(), page.bodyInnerHtml);
}

void RequestEngine::DownloadProgress(std::int64_t progress, std::int64_t maximum) {
  // Progress is shown only while the channel is not idle, matching AnswerArrived.
  if (!channel_.Idle()) channel_.Parts().window.SetReceiveGauge(progress, maximum);
}

void RequestEngine::HandAnswerOver(AwaitedAnswer awaited, const std::string& answer) {
  switch (awaited) {
    case AwaitedAnswer::kRegistration:
      signIn_.RegistrationAnswer(answer);
      break;
    case AwaitedAnswer::kSignIn:
      signIn_.SignInAnswer(answer);
      break;
    case AwaitedAnswer::kCardImage:
      cardChain_.ImageAnswer(answer);
      break;
    case AwaitedAnswer::kBannerImage:
      bannerChain_.ImageAnswer(answer);
      break;
    case AwaitedAnswer::kUpload:
      // kUpload is shared by the banner description and the card upload, and the channel's chain
      // kind tells them apart: any kind other than kBanner goes to the card chain.
      if (channel_.Chain() == DeployChainKind::kBanner)
        bannerChain_.DescriptionAnswer(answer);
      else
        cardChain_.UploadAnswer(answer);
      break;
    case AwaitedAnswer::kReminderAddress:
      reminder_.ReminderAddressAnswer(answer);
      break;
    case AwaitedAnswer::kPasswordSent:
      // Only this handler gets no body.
      reminder_.PasswordSentAnswer();
      break;
    case AwaitedAnswer::kTemplateImage:
      templateChain_.ImageAnswer(answer);
      break;
    case AwaitedAnswer::kTemplateDescription:
      templateChain_.DescriptionAnswer(answer);
      break;
    case AwaitedAnswer::kNothing:
      break;
  }
}

}  // namespace quelda

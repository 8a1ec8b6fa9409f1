/*
 * Ends a deploy chain either way. The shared channel is reset, the progress window is hidden and
 * the listener is told the outcome, and panelDisposeTimer_ disposes of the window's panel one step
 * later. On failure, a yes/no dialog explains the cause and then either reopens the chain's own
 * window or lets the panel be disposed of.
 */
#include "online/deploy_chain_end.h"

#include "controllers/deploy_progress.h"
#include "online/account_answer.h"
#include "online/request_client.h"
#include "platform/common_dialogs.h"
#include "text/lang.h"

namespace quelda {

namespace {

constexpr int kTextServerUnreachable = 3270;
constexpr int kTextAccountRefused = 3271;
constexpr int kTextUploadNotConfirmed = 3272;
constexpr int kTextDeployAgain = 3273;
constexpr const char* kLineBreak = "\n\r";

}  // namespace

DeployChainEnd::DeployChainEnd(RequestChannel& channel, DeployChainKind chain, int errorTextId,
                               PanelKind retryPanelKind)
    : channel_(channel),
      chain_(chain),
      errorTextId_(errorTextId),
      retryPanelKind_(retryPanelKind),
      panelDisposeTimer_(channel, RequestChannel::kChainStepMs,
                         [&channel] { channel.Parts().window.DisposePanel(); }) {}

void DeployChainEnd::Succeed() {
  // Read before the next line clears the chain, so a chain replaced by another upload in the
  // meantime ends without being reported as deployed.
  const bool deployed = channel_.Chain() == chain_;
  channel_.SetChain(DeployChainKind::kNone);
  const RequestEngineParts& parts = channel_.Parts();
  if (chain_ == DeployChainKind::kBanner) parts.deploy.BannerChainEnded();
  parts.window.HideWindow();
  if (deployed && chain_ == DeployChainKind::kCard) parts.listener.CardDeployed();
  if (deployed && chain_ == DeployChainKind::kBanner) parts.listener.BannerDeployed();
  channel_.SetAwaited(AwaitedAnswer::kNothing);
  panelDisposeTimer_.Start();
}

void DeployChainEnd::Fail(const std::string& answer) {
  channel_.SetChain(DeployChainKind::kNone);
  channel_.SetAwaited(AwaitedAnswer::kNothing);
  const RequestEngineParts& parts = channel_.Parts();
  if (chain_ == DeployChainKind::kBanner) parts.deploy.BannerChainEnded();
  if (chain_ == DeployChainKind::kCard) parts.deploy.CardChainEndedEarly();
  parts.window.HideWindow();
  parts.listener.ChainFailed(errorTextId_);
  const DialogAnswer again =
      parts.dialogs.Ask(MessageKind::kError, MessageButtons::kYesNo, FailureMessage(answer));
  if (again == DialogAnswer::kYes) {
    // The chain's window replaces the panels held, with the card drawn anew.
    parts.window.ShowPanel(retryPanelKind_);
    return;
  }
  panelDisposeTimer_.Start();
}

std::string DeployChainEnd::FailureMessage(const std::string& answer) const {
  const RequestEngineParts& parts = channel_.Parts();
  const TextTable& texts = parts.texts;
  std::string cause;
  // Causes are tried in order: first a channel failure, which names the server root and the
  // failure, then a refusal, and otherwise an unconfirmed upload.
  if (!channel_.Failure().empty())
    cause = texts.LookupText(kTextServerUnreachable) + " " + parts.serverRoot + " (" +
            channel_.Failure() + ")";
  else if (IsRefusal(answer))
    cause = texts.LookupText(kTextAccountRefused);
  else
    cause = texts.LookupText(kTextUploadNotConfirmed);
  return texts.LookupText(errorTextId_) + kLineBreak + cause + kLineBreak +
         texts.LookupText(kTextDeployAgain);
}

}  // namespace quelda

#include "online/deploy_chain_end.h"

#include "controllers/deploy_progress.h"
#include "online/request_client.h"
#include "platform/common_dialogs.h"
#include "text/lang.h"

namespace quelda {

DeployChainEnd::DeployChainEnd(RequestChannel& channel, DeployChainKind chain, int errorTextId)
    : channel_(channel),
      chain_(chain),
      errorTextId_(errorTextId),
      panelDisposeTimer_(channel, RequestChannel::kChainStepMs,
                         [&channel] { channel.Parts().window.DisposePanel(); }) {}

void DeployChainEnd::Succeed() {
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

void DeployChainEnd::Fail() {
  channel_.SetChain(DeployChainKind::kNone);
  channel_.SetAwaited(AwaitedAnswer::kNothing);
  const RequestEngineParts& parts = channel_.Parts();
  if (chain_ == DeployChainKind::kBanner) parts.deploy.BannerChainEnded();
  parts.window.HideWindow();
  parts.listener.ChainFailed(errorTextId_);
  parts.dialogs.Error(parts.texts.LookupText(errorTextId_));
  panelDisposeTimer_.Start();
}

}  // namespace quelda

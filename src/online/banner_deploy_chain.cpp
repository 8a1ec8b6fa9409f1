/*
 * Deploys a banner in two uploads: the cropped banner image first, then the description. A
 * confirmed image answer starts the step timer, whose tick shows the upload progress panel and
 * sends the description. The description answer ends the chain through end_ with success or
 * failure. Each step marks the channel's chain as the banner chain, and an unconfirmed answer
 * passes the server's text to end_.Fail.
 */
#include "online/banner_deploy_chain.h"

#include "controllers/deploy_progress.h"
#include "document/card_document.h"
#include "document/card_stamp.h"
#include "online/account_answer.h"
#include "online/request_client.h"

namespace quelda {

namespace {

constexpr int kTextBannerError = 3007;

}  // namespace

// The step timer runs on the channel's chain-step interval. end_ gets the banner error text and
// the banner window to reopen on retry.
BannerDeployChain::BannerDeployChain(RequestChannel& channel)
    : channel_(channel),
      descriptionStepTimer_(channel, RequestChannel::kChainStepMs,
                            [this] { ShowDescriptionStep(); }),
      end_(channel, DeployChainKind::kBanner, kTextBannerError,
           DeployWindowOf(AwaitedAnswer::kBannerImage)) {}

bool BannerDeployChain::TimerRunning() const {
  return descriptionStepTimer_.Running() || end_.TimerRunning();
}

void BannerDeployChain::UploadImage() {
  DeployProgress& deploy = channel_.Parts().deploy;
  if (deploy.uploadImage.empty() || !channel_.MaySendForAccount()) return;
  // Cropping may leave the image empty, in which case nothing is sent.
  deploy.uploadImage = CropBannerImage(deploy.uploadImage);
  if (deploy.uploadImage.empty()) return;
  channel_.SetChain(DeployChainKind::kBanner);
  channel_.Navigate(AwaitedAnswer::kBannerImage, channel_.Url("bannerimage"), &deploy.uploadImage);
}

void BannerDeployChain::StartDescription() {
  channel_.SetChain(DeployChainKind::kBanner);
  descriptionStepTimer_.Start();
}

void BannerDeployChain::ShowDescriptionStep() {
  channel_.Parts().window.ShowPanel(ProgressPanelOf(AwaitedAnswer::kUpload));
  UploadDescription();
}

void BannerDeployChain::UploadDescription() {
  if (!channel_.MaySendForAccount()) return;
  channel_.SetChain(DeployChainKind::kBanner);
  const std::vector<std::uint8_t> body = channel_.Parts().info.WriteUpload();
  channel_.Navigate(AwaitedAnswer::kUpload, channel_.Url("bannerinfo"), &body);
}

void BannerDeployChain::ImageAnswer(const std::string& answer) {
  // The wait is cleared before the listener hears of the answer, whether the image was confirmed
  // or not.
  channel_.SetAwaited(AwaitedAnswer::kNothing);
  const bool confirmed = HasSuccessMarker(answer, channel_.Name());
  channel_.Parts().listener.AnswerReceived(AwaitedAnswer::kBannerImage, confirmed);
  channel_.SetChain(DeployChainKind::kBanner);
  if (!confirmed) {
    end_.Fail(answer);
    return;
  }
  descriptionStepTimer_.Start();
}

void BannerDeployChain::DescriptionAnswer(const std::string& answer) {
  const bool confirmed = HasSuccessMarker(answer, channel_.Name());
  channel_.Parts().listener.AnswerReceived(AwaitedAnswer::kUpload, confirmed);
  if (confirmed)
    end_.Succeed();
  else
    end_.Fail(answer);
}

}  // namespace quelda

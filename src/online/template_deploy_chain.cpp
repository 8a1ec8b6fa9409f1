/*
 * Runs the two-request template upload on the request channel. Start renders the card preview into
 * the deploy state and sends it. On a confirmed answer, ImageAnswer starts a timer whose
 * ShowDescriptionStep sends the serialised design, and DescriptionAnswer closes the chain. Every
 * ending hides the progress window and disposes the panel on a second timer; TimerRunning reports
 * whether either timer is still pending.
 */
#include "online/template_deploy_chain.h"

#include "controllers/deploy_progress.h"
#include "document/card_document.h"
#include "document/deploy_preview.h"
#include "online/account_answer.h"
#include "online/request_client.h"
#include "platform/common_dialogs.h"
#include "text/lang.h"

namespace quelda {

namespace {

constexpr int kTextTemplateError = 1540;

}  // namespace

TemplateDeployChain::TemplateDeployChain(RequestChannel& channel)
    : channel_(channel),
      descriptionStepTimer_(channel, RequestChannel::kChainStepMs,
                            [this] { ShowDescriptionStep(); }),
      panelDisposeTimer_(channel, RequestChannel::kChainStepMs,
                         [&channel] { channel.Parts().window.DisposePanel(); }) {}

bool TemplateDeployChain::TimerRunning() const {
  return descriptionStepTimer_.Running() || panelDisposeTimer_.Running();
}

void TemplateDeployChain::Start() {
  const RequestEngineParts& parts = channel_.Parts();
  // The image is kept in the deploy state, which UploadImage passes to Navigate by address.
  parts.deploy.uploadImage = DeployPreview(parts.info).RenderPreview();
  parts.window.ShowPanel(ProgressPanelOf(AwaitedAnswer::kTemplateImage));
  // A refused upload still hides the window and disposes the panel, through End.
  if (!UploadImage()) End();
}

bool TemplateDeployChain::UploadImage() {
  if (!channel_.StampUploadImage()) return false;
  channel_.Navigate(AwaitedAnswer::kTemplateImage, channel_.Url("tpimage"),
                    &channel_.Parts().deploy.uploadImage);
  return true;
}

void TemplateDeployChain::ShowDescriptionStep() {
  channel_.Parts().window.ShowPanel(ProgressPanelOf(AwaitedAnswer::kTemplateDescription));
  if (!UploadDescription()) End();
}

bool TemplateDeployChain::UploadDescription() {
  if (!channel_.MaySendForAccount()) return false;
  // The design only: the template serialisation leaves the person's text out.
  const std::vector<std::uint8_t> body = channel_.Parts().info.WriteDocument(true);
  channel_.Navigate(AwaitedAnswer::kTemplateDescription, channel_.Url("tpinfo"), &body);
  return true;
}

void TemplateDeployChain::ImageAnswer(const std::string& answer) {
  // The awaited answer is cleared first, so the channel expects nothing more for this step
  // whatever the outcome.
  channel_.SetAwaited(AwaitedAnswer::kNothing);
  const bool confirmed = HasSuccessMarker(answer, channel_.Name());
  channel_.Parts().listener.AnswerReceived(AwaitedAnswer::kTemplateImage, confirmed);
  if (!confirmed) {
    Fail();
    return;
  }
  // The description is sent only after the step timer fires, from ShowDescriptionStep.
  descriptionStepTimer_.Start();
}

void TemplateDeployChain::DescriptionAnswer(const std::string& answer) {
  channel_.SetAwaited(AwaitedAnswer::kNothing);
  const bool confirmed = HasSuccessMarker(answer, channel_.Name());
  channel_.Parts().listener.AnswerReceived(AwaitedAnswer::kTemplateDescription, confirmed);
  if (confirmed)
    End();
  else
    Fail();
}

void TemplateDeployChain::Fail() {
  const RequestEngineParts& parts = channel_.Parts();
  parts.window.HideWindow();
  parts.dialogs.Error(parts.texts.LookupText(kTextTemplateError));
  // The error is shown first; the panel is disposed later, when the timer fires.
  panelDisposeTimer_.Start();
}

void TemplateDeployChain::End() {
  channel_.Parts().window.HideWindow();
  panelDisposeTimer_.Start();
}

}  // namespace quelda

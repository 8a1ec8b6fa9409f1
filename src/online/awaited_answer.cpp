/*
 * Maps each awaited answer to the pop-up windows around it: the progress window shown while it is
 * awaited, and the window a deploy chain starts from.
 */
#include "online/awaited_answer.h"

namespace quelda {

PanelKind ProgressPanelOf(AwaitedAnswer answer) {
  switch (answer) {
    case AwaitedAnswer::kRegistration:
      return PanelKind::kRegisteringProgress;
    case AwaitedAnswer::kSignIn:
      return PanelKind::kSignInProgress;
    case AwaitedAnswer::kUpload:
      return PanelKind::kKeptProgress;
    case AwaitedAnswer::kReminderAddress:
      return PanelKind::kReminderAddressProgress;
    case AwaitedAnswer::kPasswordSent:
      return PanelKind::kSendPasswordProgress;
    case AwaitedAnswer::kTemplateImage:
      return PanelKind::kDeployPrivateTemplate;
    case AwaitedAnswer::kTemplateDescription:
      return PanelKind::kTemplateDescriptionProgress;
    case AwaitedAnswer::kBannerImage:
      return PanelKind::kBannerImageProgress;
    // The idle state and the card image have no progress window and fall through to kNone.
    case AwaitedAnswer::kNothing:
    case AwaitedAnswer::kCardImage:
      break;
  }
  return PanelKind::kNone;
}

PanelKind DeployWindowOf(AwaitedAnswer imageAnswer) {
  // Only the two image answers start a deploy chain; every other answer gives kNone.
  if (imageAnswer == AwaitedAnswer::kCardImage) return PanelKind::kDeployOptions;
  if (imageAnswer == AwaitedAnswer::kBannerImage) return PanelKind::kDeployBanner;
  return PanelKind::kNone;
}

}  // namespace quelda

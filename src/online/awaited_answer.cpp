#include "online/awaited_answer.h"

#include "panels/panel_kind_ids.h"

namespace quelda {

namespace {

constexpr int kRegisteringProgress = 5;
constexpr int kSignInProgress = 7;
constexpr int kReminderAddressProgress = 43;
constexpr int kSendPasswordProgress = 44;
constexpr int kTemplateImageProgress = 45;
constexpr int kTemplateDescriptionProgress = 46;
constexpr int kBannerImageProgress = 86;

}  // namespace

int ProgressPanelOf(AwaitedAnswer answer) {
  switch (answer) {
    case AwaitedAnswer::kRegistration:
      return kRegisteringProgress;
    case AwaitedAnswer::kSignIn:
      return kSignInProgress;
    case AwaitedAnswer::kUpload:
      return panel_kind::kKeptProgress;
    case AwaitedAnswer::kReminderAddress:
      return kReminderAddressProgress;
    case AwaitedAnswer::kPasswordSent:
      return kSendPasswordProgress;
    case AwaitedAnswer::kTemplateImage:
      return kTemplateImageProgress;
    case AwaitedAnswer::kTemplateDescription:
      return kTemplateDescriptionProgress;
    case AwaitedAnswer::kBannerImage:
      return kBannerImageProgress;
    case AwaitedAnswer::kNothing:
    case AwaitedAnswer::kCardImage:
      break;
  }
  return 0;
}

int DeployWindowOf(AwaitedAnswer imageAnswer) {
  if (imageAnswer == AwaitedAnswer::kCardImage) return panel_kind::kDeployOptions;
  if (imageAnswer == AwaitedAnswer::kBannerImage) return panel_kind::kDeployBanner;
  return 0;
}

}  // namespace quelda

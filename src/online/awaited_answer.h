#pragma once

#include "controllers/panel_kind.h"

namespace quelda {

// The answer the request engine waits for: at most one at a time.
enum class AwaitedAnswer {
  kNothing,
  kRegistration,
  kSignIn,
  kCardImage,
  // A card description, a highlight image or a banner description.
  kUpload,
  kReminderAddress,
  kPasswordSent,
  kTemplateImage,
  kTemplateDescription,
  kBannerImage,
};

// The pop-up host's progress window that shows while `answer` is awaited, or kNone when none
// does (the card image goes up while the deploy window has just gone).
PanelKind ProgressPanelOf(AwaitedAnswer answer);

// The window where a deploy chain starts, which trying again after a failure opens: the deploy
// options window for the card image, the banner window for the banner image; 0 for the others.
PanelKind DeployWindowOf(AwaitedAnswer imageAnswer);

}  // namespace quelda

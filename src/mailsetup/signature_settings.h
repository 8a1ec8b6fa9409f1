#pragma once

#include <cstdint>
#include <string>

#include "base/product_id.h"

namespace quelda {

// The e-mail programs of the e-mail program page, by choice number. Thunderbird and Evolution,
// the mail programs of Linux desktops, come after the first seven choices.
enum class MailProgram : int {
  kNone = 0,
  kOutlookExpress = 1,
  kOutlook = 2,
  kEarthLink = 3,
  kOther = 4,
  kHotmail = 5,
  kYahoo = 6,
  kThunderbird = 7,
  kEvolution = 8,
};

// Where a set-up was started from: it decides whether the card is forced into the signature.
enum class SetupOrigin : int { kStartUp = 0, kAccountMenu = 1, kBannerMenu = 2 };

// The e-mail signature state of the main window, reset with the account state. Paths are as the
// program composes them (Windows-1252, "\" separators, drive letters; see platform/paths.h).
struct SignatureSettings {
  std::string DisplayName;  // shown as the card's hint in a message; empty after a reset
  bool ShowCard = true;     // false: the signature shows the small icon
  bool AddToReplies = true;
  SetupOrigin Origin = SetupOrigin::kStartUp;
  MailProgram Program = MailProgram::kNone;
  std::string OutlookSignaturePath;  // the ".html" page of the Outlook signature set
  std::string OutlookSignatureText;  // the page found there, or the text last saved in the editor
  std::string ExpressSignaturePath;
  std::string ExpressSignatureText;
  // The person saved their own text in the signature template editor since the last set-up: a
  // set-up asks before it writes a fresh page over it.
  bool OutlookTextEdited = false;
  bool ExpressTextEdited = false;
};

}  // namespace quelda

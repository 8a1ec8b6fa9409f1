#pragma once

#include "online/panel_kinds.h"

namespace quelda {

// The panel kinds that the main window's menus and commands open, besides those with a meaning
// of their own in online/panel_kinds.h.
namespace panel_kind {
inline constexpr int kSignatureExpress = 11;
inline constexpr int kSignatureOutlook = 12;
inline constexpr int kGraphicsMenu = 34;
inline constexpr int kIntroduction = 35;
inline constexpr int kAbout = 36;
inline constexpr int kSetReminderAddress = 41;
inline constexpr int kSendPassword = 42;
inline constexpr int kDeployPrivateTemplate = 45;
inline constexpr int kEarthLinkSettings = 54;
inline constexpr int kHotmailSettings = 56;
inline constexpr int kSelectTemplate = 63;
inline constexpr int kPrint = 64;
inline constexpr int kYahooSettings = 76;
inline constexpr int kResizeBackground = 77;
inline constexpr int kTutorialDesign = 79;
inline constexpr int kTutorialEmail = 80;
inline constexpr int kOtherComputer = 84;
inline constexpr int kDeployBanner = 85;
inline constexpr int kBannerHelp = 87;
}  // namespace panel_kind

// Where the e-mail set-up was started from.
inline constexpr int kSetupFromAccountMenu = 1;
inline constexpr int kSetupFromBannerMenu = 2;

}  // namespace quelda

#pragma once

// The panel kinds that code names, in one place: the pop-up host shows a panel by its kind, and
// the editor, the online panels and the main window's commands all ask for kinds by these names.
// The table of every kind with its class and caption is in online/panel_kinds.cpp.
namespace quelda::panel_kind {

inline constexpr int kWindowColours = 1;
inline constexpr int kSignIn = 2;
inline constexpr int kKeptProgress = 9;
inline constexpr int kSignatureExpress = 11;
inline constexpr int kSignatureOutlook = 12;
inline constexpr int kInstallOffer = 32;
inline constexpr int kGraphicsMenu = 34;
inline constexpr int kIntroduction = 35;
inline constexpr int kAbout = 36;
inline constexpr int kOutlookExpressSettings = 39;
inline constexpr int kOutlookSettings = 40;
inline constexpr int kSetReminderAddress = 41;
inline constexpr int kSendPassword = 42;
inline constexpr int kDeployPrivateTemplate = 45;
// The notes window: the settings of Outlook Express, Outlook or EarthLink TotalAccess modified,
// and what to do by hand in another program.
inline constexpr int kExpressNotes = 51;
inline constexpr int kOutlookNotes = 52;
inline constexpr int kOtherProgramNotes = 53;
inline constexpr int kEarthLinkSettings = 54;
inline constexpr int kEarthLinkNotes = 55;
inline constexpr int kHotmailSettings = 56;
// The insert-picture panel for a picture read from a file: larger than the card, or fitting it.
inline constexpr int kLargePicture = 60;
inline constexpr int kFittingPicture = 61;
inline constexpr int kInstallAtStart = 62;
inline constexpr int kSelectTemplate = 63;
inline constexpr int kPrint = 64;
// Not a panel: the action timer runs the print for it.
inline constexpr int kPrintRun = 65;
inline constexpr int kPrintProgress = 66;
inline constexpr int kDeployOptions = 67;
inline constexpr int kUploadCardImage = 68;
inline constexpr int kYahooSettings = 76;
// The insert-picture panel for a picture already on the card, inserted again as background.
inline constexpr int kResizeBackground = 77;
inline constexpr int kTutorialDesign = 79;
inline constexpr int kTutorialEmail = 80;
inline constexpr int kOtherComputer = 84;
inline constexpr int kDeployBanner = 85;
inline constexpr int kBannerHelp = 87;

}  // namespace quelda::panel_kind

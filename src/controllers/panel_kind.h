#pragma once

namespace quelda {

// The windows of the pop-up host, by kind. The numbers are the ones the menus, the stored
// start-up action, the settings argument of the command line and the hand-over use, so a value
// never changes. How a kind is shown (its caption, placement and panel) is its PanelDescription,
// which the library that owns the window registers (see panels/panel_description.h).
enum class PanelKind : int {
  // No window: the host shows nothing.
  kNone = 0,
  kWindowColours = 1,
  kSignIn = 2,
  kRegisteringProgress = 5,
  kSignInProgress = 7,
  kDeployProgress = 8,
  // The deploy chains' progress: kept on the screen from the image step to the description step.
  kKeptProgress = 9,
  // The signature template editors of Outlook Express and Outlook.
  kSignatureExpress = 11,
  kSignatureOutlook = 12,
  // The install window: offered when the program closes uninstalled, chosen, and at start-up.
  kInstallOffer = 32,
  kInstall = 38,
  kInstallAtStart = 62,
  kGraphicsMenu = 34,
  kIntroduction = 35,
  kAbout = 36,
  kOutlookExpressSettings = 39,
  kOutlookSettings = 40,
  kEarthLinkSettings = 54,
  kSetReminderAddress = 41,
  kSendPassword = 42,
  kReminderAddressProgress = 43,
  kSendPasswordProgress = 44,
  // The private template deploy: its image step, then its description step.
  kDeployPrivateTemplate = 45,
  kTemplateDescriptionProgress = 46,
  // The notes window: the settings of Outlook Express, Outlook or EarthLink TotalAccess modified,
  // what to do by hand in another program, in Hotmail or Yahoo, on another computer, and the
  // banner help.
  kExpressNotes = 51,
  kOutlookNotes = 52,
  kOtherProgramNotes = 53,
  kEarthLinkNotes = 55,
  kHotmailSettings = 56,
  kYahooSettings = 76,
  kOtherComputer = 84,
  kBannerHelp = 87,
  // The tutorials: the introductory one after installing, the design one, and the e-mail one
  // (opened as 80 or 81).
  kIntroTutorial = 59,
  kTutorialDesign = 79,
  kTutorialEmail = 80,
  kTutorialEmailAgain = 81,
  // The insert-picture panel for a picture read from a file: larger than the card, or fitting it.
  kLargePicture = 60,
  kFittingPicture = 61,
  // The insert-picture panel for a picture already on the card, inserted again as background.
  kResizeBackground = 77,
  kSelectTemplate = 63,
  kPrint = 64,
  // Not a window: the action timer runs the print for it.
  kPrintRun = 65,
  kPrintProgress = 66,
  kDeployOptions = 67,
  // Not a window: the action timer starts the card image upload for it.
  kUploadCardImage = 68,
  kDeployBanner = 85,
  // The banner image upload's progress; the action timer starts the upload for it.
  kBannerImageProgress = 86,
  // The group members' add and modify windows.
  kAddGroupMember = 88,
  kModifyGroupMember = 89,
};

// The kind as the menus, the stored settings and the hand-over write it.
constexpr int KindNumber(PanelKind kind) { return static_cast<int>(kind); }

// The kind a stored or handed-over number names; numbers no window has stay as they are and
// show nothing.
constexpr PanelKind PanelKindFromNumber(int number) { return static_cast<PanelKind>(number); }

}  // namespace quelda

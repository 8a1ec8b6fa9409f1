#pragma once

class QAction;

namespace quelda {

class MainWindow;

// What the menu bar's items do, one function per item (or per kind of item, with an argument):
// document commands are handed to the document commands, panels to the pop-up host; the rest
// (stay on top, hints, snap, units, the account and browser commands, the development menu) is
// done here. Also the account state that signing in and out resets, and the closing steps.
class MenuCommands {
 public:
  explicit MenuCommands(MainWindow& window) : window_(window) {}

  // File, and New of Banner Ad.
  void NewBlank();
  void NewFromTemplate();
  void NewBanner();
  void Open();
  void Reopen(int slot);
  void Save();
  void SaveAs();
  void Close();
  void ClearBackground();
  void ResizeBackground();
  void ExportCard();
  void Exit();

  // Edit: the card's undo history, through the canvas while it is shown (it ends a drag first
  // and shows the card as the step left it).
  void Undo();
  void Redo();
  // Any item that shows a panel of the pop-up host, by the number of its kind.
  void ShowPanel(int kind);

  // Template > Open (kept out of sight, as Save and Save As).
  void OpenTemplate();
  // Template > Save and Save As: the card's design written as a template file.
  void SaveTemplate();
  void SaveTemplateAs();
  // Template > Deploy Private Template.
  void DeployVariableSizeTemplate();
  void DeployUserUnitsTemplate();
  void DeployFixedSizeTemplate();
  // The account's private template on the service's web site.
  void ShowPrivateTemplate();

  // Window.
  void TextSize(int size);
  void StayOnTop();
  void ShowHints();

  // Tools.
  void Snap();
  void UseInches();
  void UseMillimetres();
  void SetUnits(int units);
  void DefaultFontFromCurrentStyle();
  // Show > Position coordinates and Color blend: one of the two is always checked.
  void ShowPositionCoordinates();
  void ShowColourBlend();

  // My Account and Banner Ad.
  void DeployCard();
  void DeployBanner();
  void TestInBrowser();
  void ShowPersonalPage();
  void SetUpEmailFromAccountMenu(int panelKind);
  void SetUpEmailFromBannerMenu(int panelKind);
  void NewAccount();
  void SignOut();
  // Group Manager > Modify Users: the group members window.
  void ModifyUsers();

  // Search and Help.
  void OpenServerRoot();
  void OpenWebSite();

  // The development menu.
  void ShowTextIds();
  void ExportTexts();
  void ImportTexts();
  void SaveScreenImage();

  // The account state: no account signed in, deploy and e-mail set-up state afresh.
  void ResetAccountState();
  // The menus that follow the sign-in, and the title that names the account.
  void SetSignedIn(bool signedIn);
  // Closing: the save-changes prompt, then the install offer when the program is not installed.
  // True when the program may end.
  bool RunClosingSteps();

 private:
  void PairViewToggle(QAction* clicked, QAction* other);
  void DeployPrivateTemplate(const char* sizeMode);

  MainWindow& window_;
  bool viewToggleGuard_ = false;
};

}  // namespace quelda

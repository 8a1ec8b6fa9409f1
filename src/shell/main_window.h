#pragma once

#include <QMainWindow>
#include <QTimer>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controllers/account_session.h"
#include "controllers/deploy_progress.h"
#include "controllers/document_controller.h"
#include "controllers/print_settings.h"
#include "controllers/reopen_list.h"
#include "imaging/bitmap.h"
#include "mailsetup/signature_settings.h"
#include "panels/main_window_services.h"
#include "shell/main_menus.h"
#include "shell/main_window_environment.h"
#include "text/settings_store.h"

class QLabel;
class QSplitter;

namespace quelda {

class ColourStrip;
class DdeServer;
class MailWiring;
class OnlineWiring;
class QtTextPainter;
class TControls1;
class TFormX;
class TLang;
class TPage1;
class TPage2;
class CardDocument;
class TextTableLabels;
class Tlangc;

// The main window: the menu bar, the page area with page one or page two, the message strip, the
// navigation strip and the status bar. It owns the text table, the country list, the document
// holder and the frames, and carries out the document and menu commands. Split across files by
// concern: main_window.cpp (layout and services), main_window_startup.cpp (creation, command
// line, timers, hand-over), main_window_menus.cpp (menu bar, captions, states),
// menu_commands.cpp, document_commands.cpp and main_window_pages.cpp (pages, text size, title,
// closing).
class TForm1 final : public QMainWindow, public MainWindowServices, private DocumentListener {
 public:
  static constexpr int kTimerMs = 500;
  static constexpr int kSplitterHeight = 8;
  // The text sizes of the Window menu, in points.
  static constexpr int kSmallTextSize = 8;
  static constexpr int kMediumTextSize = 10;
  static constexpr int kLargeTextSize = 12;

  explicit TForm1(MainWindowEnvironment environment, QWidget* parent = nullptr);
  ~TForm1() override;

  // The pop-up host window, created by the entry after this window.
  void AttachPopupHost(TFormX& popup);
  TFormX* Popup() const { return popup_; }
  // The request engine's wiring, once the pop-up host is attached.
  OnlineWiring* Online() const { return online_.get(); }
  // The e-mail set-up windows' wiring, once the pop-up host is attached.
  MailWiring* Mail() const { return mail_.get(); }

  // MainWindowServices.
  DocumentController& Document() override { return *document_; }
  CardDocument& Info() override { return *info_; }
  EditorPreferences& Preferences() override { return preferences_; }
  const TLang& Texts() const override { return *texts_; }
  Dialogs& GetDialogs() override { return *env_.dialogs; }
  Shell& GetShell() override { return *env_.shell; }
  QWidget* MainWidget() override { return this; }
  int Edition() const override { return edition_; }
  int TextSize() const override { return textSize_; }
  void ChangeTextSize(int size) override;
  void WriteColourSettings() override;
  int PageLevel() const override { return pageLevel_; }
  int DocumentKind() const override { return document_->Kind(); }
  void EnterPageTwo() override;
  void LeavePageTwo() override;
  int RememberedPage() const override { return rememberedPage_; }
  void ShowInformationPage(int page) override;
  void RefreshNavigation() override;
  TPage2* PageTwo() override { return page2_; }
  PrintSettings& Printing() override { return printSettings_; }
  std::string AccountName() const override { return session_->Name(); }
  DeployProgress& Deploy() override { return deploy_; }
  bool SettingsRun() const override { return settingsRun_; }
  void TerminateProgram() override;
  void HidePopup() override;
  void ShowCanvasHint(int code) override;
  void ShowStatusText(const std::string& text) override;
  bool StatusShowsCoordinates() const override;
  bool StatusShowsColourBlend() const override;
  bool HintsShown() const override { return showHints_; }
  void SetHintsShown(bool shown) override;
  void EnableCurrentStyleCommand(bool enabled) override;
  void EnableShowHintsCommand(bool enabled) override;
  void SetCardPlacement(const Rect& placement) override { cardPlacement_ = placement; }
  Rect CardPlacement() const override { return cardPlacement_; }

  // Main window operations.
  void SetDocumentState(bool modified, bool saveAsEnabled) override;
  void SetSignedInMenus(bool signedIn);
  void SetCurrentFile(const std::string& path);
  void UpdateTitle();
  void ShowPageOne(int kind);
  void ResetAccountState();
  void SignOut();
  void AddToReopenList(const std::string& path);
  void RebuildReopenMenu();
  void SetMenuCaptions();
  void SaveWindowSettings();

  // Document commands.
  bool ConfirmDiscard();
  void NewDocument(int kind);
  void OpenWithDialog();
  void ReopenFile(std::size_t slot);
  bool SaveDocument();
  bool SaveDocumentAs();
  void CloseDocument();
  void ClearBackground();
  void ResizeBackground();

  // Menu commands.
  void NewBlankClick();
  void NewBannerClick();
  void OpenClick();
  void StayOnTopClick();
  void ShowHintsClick();
  void ViewPairClick(QAction* clicked);
  void SnapClick();
  void SetUnits(int units);
  void NewAccountClick();
  void TestInBrowserClick();
  void ShowPersonalPageClick();
  void OpenServerRoot();
  void OpenWebSite();
  void ShowTextIdsClick();
  void ExportTextsClick();
  void ImportTextsClick();
  void SaveScreenImageClick();
  void TextSizeClick(int size);
  void ShowPanel(int kind) override;

  // Closing: the save-changes prompt, then the install offer when the program is not installed.
  // True when the program may end.
  bool RunClosingSteps();
  void ExitClick();

  // Timers and the hand-over from a second start.
  void Timer1Fired();
  void Timer2Fired();
  void Timer4Fired();
  void Timer5Fired();
  void TirmTemplateExecuteMacro(const std::vector<std::string>& lines);
  bool Timer2Running() const { return timer2_.isActive(); }
  bool Timer5Running() const { return timer5_.isActive(); }
  bool Timer1Running() const { return timer1_.isActive(); }

  // State that commands and tests read.
  const MainMenus& Menus() const { return menus_; }
  const ReopenList& Reopen() const { return document_->Reopen(); }
  ReopenList& Reopen() { return document_->Reopen(); }
  AccountSession& Session() { return *session_; }
  const std::string& PendingOpenFile() const { return pendingOpenFile_; }
  const std::string& PendingTemplateFile() const { return pendingTemplateFile_; }
  const std::string& PendingSettingsArgument() const { return pendingSettingsArgument_; }
  bool Installed() const { return installed_; }
  bool ShowHints() const { return showHints_; }
  bool BannerHelpPending() const { return bannerHelpPending_; }
  int StartupAction() const { return startupAction_; }
  const PrintSettings& PrintDefaults() const { return printSettings_; }
  void SetAccountName(const std::string& name) { session_->SetName(name); }
  TPage1* PageOne() const { return page1_; }
  TControls1* Navigation() const { return navigation_; }
  ColourStrip* MessageStrip() const { return messageStrip_; }
  QLabel* StatusPanel() const { return statusPanel_; }
  ColourStrip* NavigationStrip() const { return navigationStrip_; }
  SettingsStore& Settings() { return *settings_; }
  const ServiceAddresses& Addresses() const override { return addresses_; }
  int SetupOrigin() const { return setupOrigin_; }
  // The e-mail signature state, reset with the account state.
  SignatureSettings& Signature() { return signature_; }
  Registry* GetRegistry() const { return env_.registry; }
  bool TerminateRequested() const { return terminateRequested_; }
  const Bitmap& PictureSource() const { return pictureSource_; }
  Bitmap& PictureSource() override { return pictureSource_; }
  int LastCanvasHint() const { return lastCanvasHint_; }
  int BannerGridRow() const override { return bannerGridRow_; }
  void SetBannerGridRow(int row) override { bannerGridRow_ = row; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Creation (main_window_startup.cpp).
  void FormCreate();
  void ReadCommandLine();
  void CreateTexts();
  void CreateDocumentHolder();
  void ApplyStartupSettings(const StartupSettings& settings);
  void SetPrintSheetDefaults();
  void PlaceWindow();
  void CheckInstalled();
  void StartDdeServer();
  void OpenPendingFile(const std::string& path);
  void OpenPendingTemplate(const std::string& path);
  void RunSettingsArgument(const std::string& argument);
  bool RunUninstall();

  // Layout (main_window.cpp).
  void BuildLayout();
  void ColourStrips();
  void BuildNavigation();
  void DisposePageOne();
  void DisposePageTwo();

  // Menus (main_window_menus.cpp).
  void BuildMenus();
  void BuildFileMenu();
  void BuildTemplateMenu();
  void BuildWindowMenu();
  void BuildToolsMenu();
  void BuildAccountMenu();
  void BuildBannerMenu();
  void BuildOtherMenus();
  QAction* AddItem(QMenu* menu, int textId, void (TForm1::*command)());
  QAction* AddPanelItem(QMenu* menu, int textId, int panelKind);
  QMenu* AddSubmenu(QMenu* menu, int textId);
  QMenu* AddTopMenu(int textId, bool padded);
  void ApplyEditionVisibility();
  // Reads a file into the open document only when the whole file reads.
  bool ReadIntoDocument(const std::string& path, bool templateMode);
  void ReportOpenFailure(const std::string& path);
  void ReportSaveFailure(const std::string& path);
  bool SaveToFile(const std::string& path);
  // DocumentListener: the title, the reopen menu and the card on page one follow the document.
  void DocumentChanged(const DocumentChange& change) override;
  std::string DocumentFolder() const;

  MainWindowEnvironment env_;
  TFormX* popup_ = nullptr;
  std::unique_ptr<OnlineWiring> online_;
  std::unique_ptr<MailWiring> mail_;

  // Owned shared objects.
  std::unique_ptr<TLang> texts_;
  std::unique_ptr<Tlangc> countries_;
  std::unique_ptr<QtTextPainter> painter_;
  std::unique_ptr<TextTableLabels> labels_;
  std::unique_ptr<CardDocument> info_;
  EditorPreferences preferences_;
  std::unique_ptr<DocumentController> document_;
  std::unique_ptr<AccountSession> session_;
  std::unique_ptr<SettingsStore> settings_;
  ServiceAddresses addresses_;

  // State.
  int edition_ = 1;
  int pageLevel_ = 1;
  int textSize_ = 10;
  std::string pendingOpenFile_;
  std::string pendingTemplateFile_;
  std::string pendingSettingsArgument_;
  bool uninstallRequested_ = false;
  int startupAction_ = 0;
  bool installed_ = false;
  std::int32_t installedVersion_ = 0;
  bool settingsRun_ = false;
  bool showHints_ = true;
  bool bannerHelpPending_ = true;
  bool sponsorClicked_ = false;
  int setupOrigin_ = 0;
  SignatureSettings signature_;
  bool stayOnTop_ = false;
  bool viewToggleGuard_ = false;
  PrintSettings printSettings_;
  Bitmap pictureSource_;
  int lastCanvasHint_ = 0;
  DeployProgress deploy_;
  int rememberedPage_ = 1;
  Rect cardPlacement_;
  int bannerGridRow_ = 0;
  bool closeConfirmed_ = false;
  bool terminateRequested_ = false;

  // Widgets.
  MainMenus menus_;
  QWidget* pageArea_ = nullptr;
  QSplitter* splitter_ = nullptr;
  ColourStrip* messageStrip_ = nullptr;
  QLabel* messageLabel_ = nullptr;
  QLabel* statusPanel_ = nullptr;
  ColourStrip* navigationStrip_ = nullptr;
  TControls1* navigation_ = nullptr;
  TPage1* page1_ = nullptr;
  TPage2* page2_ = nullptr;
  DdeServer* ddeServer_ = nullptr;

  QTimer timer1_;
  QTimer timer2_;
  QTimer timer4_;
  QTimer timer5_;
};

}  // namespace quelda

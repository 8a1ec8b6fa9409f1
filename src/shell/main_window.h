#pragma once

#include <QMainWindow>
#include <QTimer>
#include <memory>
#include <string>

#include "controllers/account_session.h"
#include "controllers/deploy_progress.h"
#include "controllers/document_controller.h"
#include "controllers/panel_kind.h"
#include "controllers/print_settings.h"
#include "document/editor_preferences.h"
#include "imaging/bitmap.h"
#include "mailsetup/signature_settings.h"
#include "shell/main_menus.h"
#include "shell/main_window_environment.h"
#include "text/settings_store.h"

class QLabel;
class QSplitter;

namespace quelda {

class ColourStrip;
class DocumentCommands;
class GroupMembersWindow;
class HandOverReceiver;
class MailWiring;
class MainMenuBar;
class MainWindowServices;
class MenuCommands;
class OnlineWiring;
class PopupHost;
class QtTextPainter;
class StartupSequence;
class NavigationPanel;
class TextTable;
class PageOne;
class PageTwo;
class CardDocument;
class TextTableLabels;
class CountryTable;
class WindowServices;

// What the window keeps between runs besides the document: read at start, written at the end.
struct WindowPreferences {
  bool showHints = true;
  // The banner help shows itself once, on the first new banner.
  bool bannerHelpPending = true;
  bool sponsorClicked = false;
};

// The main window: the page area with page one or page two, the message strip, the navigation
// strip and the status bar, and the switching between the pages. It owns the shared objects of
// the program (text table, document holder, account session, settings) and the parts that do the
// rest: the menu bar, the menu and document commands, the start-up sequence, the hand-over
// receiver, and the services through which frames and panels reach all of this.
class MainWindow final : public QMainWindow, private DocumentListener {
 public:
  static constexpr int kSplitterHeight = 8;
  // The text sizes of the Window menu, in points.
  static constexpr int kSmallTextSize = 8;
  static constexpr int kMediumTextSize = 10;
  static constexpr int kLargeTextSize = 12;

  explicit MainWindow(MainWindowEnvironment environment, QWidget* parent = nullptr);
  ~MainWindow() override;

  // The pop-up host window, created by the entry after this window.
  void AttachPopupHost(PopupHost& popup);
  // Whether templates downloaded from the service reach this program (the template window asks).
  bool TemplateHandlerRegistered();
  PopupHost* Popup() const { return popup_; }
  // The request engine's wiring and the e-mail set-up windows' wiring, once the pop-up host is
  // attached.
  OnlineWiring* Online() const { return online_.get(); }
  MailWiring* Mail() const { return mail_.get(); }
  // The group members window (Group Manager > Modify Users), made with the pop-up host.
  GroupMembersWindow* GroupWindow() const { return groupWindow_.get(); }
  void ShowGroupWindow();

  // The parts of the window.
  MainWindowServices& Services();
  MainMenuBar& MenuBar() { return *menuBar_; }
  const MainMenus& Menus() const;
  DocumentCommands& Documents() { return *documents_; }
  MenuCommands& Commands() { return *commands_; }
  StartupSequence& Startup() { return *startup_; }
  HandOverReceiver& HandOver() { return *handOver_; }

  // The shared objects.
  const MainWindowEnvironment& Environment() const { return env_; }
  TextTable& Texts() const { return *texts_; }
  CardDocument& Info() { return *info_; }
  DocumentController& Document() { return *document_; }
  AccountSession& Session() { return *session_; }
  SettingsStore& Settings() { return *settings_; }
  const ServiceAddresses& Addresses() const { return addresses_; }
  PrintSettings& Printing() { return printSettings_; }
  DeployProgress& Deploy() { return deploy_; }
  Bitmap& PictureSource() { return pictureSource_; }
  // The e-mail signature state, reset with the account state.
  SignatureSettings& Signature() { return signature_; }
  WindowPreferences& Preferences() { return preferences_; }
  // How the person has set up the editor: colours, folders, snap spacing, where the walk stands.
  EditorPreferences& EditorSettings() { return editorPreferences_; }
  int Edition() const { return edition_; }

  // Pages.
  int PageLevel() const { return pageLevel_; }
  int RememberedPage() const { return rememberedPage_; }
  int TextSize() const { return textSize_; }
  void ShowPageOne(int kind);
  void EnterPageTwo();
  void LeavePageTwo();
  // The window's font in the given size, the frames left as they are (at start).
  void UseTextSize(int size);
  // Rebuilds every frame in the current colours and the given text size.
  void ChangeTextSize(int size);
  void ShowInformationPage(int page);
  void RefreshNavigation();
  void UpdateTitle();
  PageOne* CurrentPageOne() const { return pageOne_; }
  PageTwo* CurrentPageTwo() const { return pageTwo_; }
  // The builders the pages take their frames from.
  const PageFrames& PageFrameBuilders() const { return env_.frames; }
  // The room the pages have in the window.
  QSize PageAreaSize() const;
  NavigationPanel* Navigation() const { return navigation_; }
  // The strips around the pages: the message strip, the status bar's panel, the navigation strip.
  struct Strips {
    ColourStrip* message = nullptr;
    QLabel* status = nullptr;
    ColourStrip* navigation = nullptr;
  };
  Strips WindowStrips() const { return {messageStrip_, statusPanel_, navigationStrip_}; }

  // The pop-up host's panels: shown by kind, hidden with the panel disposed a moment later.
  void ShowPanel(PanelKind kind);
  void HidePopup();

  // Ends the program; a window that has run its closing steps closes without asking again.
  void TerminateProgram();
  bool TerminateRequested() const { return terminateRequested_; }
  void ConfirmClose() { closeConfirmed_ = true; }
  // From now on neither closing nor destroying the window writes settings (an uninstall run).
  void StopWritingSettings() { writeSettings_ = false; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FormCreate();
  void CreateSharedObjects();
  void BuildLayout();
  void ColourStrips();
  void BuildNavigation();
  void DisposePageOne();
  void DisposePageTwo();
  void BuildPageOne(int kind, int level);
  void BuildPageTwo();
  void RebuildReopenMenu();
  // DocumentListener: the title, the reopen menu and the card on page one follow the document.
  void DocumentChanged(const DocumentChange& change) override;

  MainWindowEnvironment env_;
  PopupHost* popup_ = nullptr;
  std::unique_ptr<OnlineWiring> online_;
  std::unique_ptr<MailWiring> mail_;
  std::unique_ptr<GroupMembersWindow> groupWindow_;

  // Owned shared objects.
  std::unique_ptr<TextTable> texts_;
  std::unique_ptr<CountryTable> countries_;
  std::unique_ptr<QtTextPainter> painter_;
  std::unique_ptr<TextTableLabels> labels_;
  std::unique_ptr<CardDocument> info_;
  std::unique_ptr<DocumentController> document_;
  std::unique_ptr<AccountSession> session_;
  std::unique_ptr<SettingsStore> settings_;
  ServiceAddresses addresses_;
  PrintSettings printSettings_;
  DeployProgress deploy_;
  Bitmap pictureSource_;
  SignatureSettings signature_;
  WindowPreferences preferences_;
  EditorPreferences editorPreferences_;

  // The parts.
  std::unique_ptr<WindowServices> services_;
  std::unique_ptr<MenuCommands> commands_;
  std::unique_ptr<MainMenuBar> menuBar_;
  std::unique_ptr<DocumentCommands> documents_;
  std::unique_ptr<StartupSequence> startup_;
  std::unique_ptr<HandOverReceiver> handOver_;

  // State.
  int edition_ = 1;
  int pageLevel_ = 1;
  int textSize_ = kMediumTextSize;
  int rememberedPage_ = 1;
  bool closeConfirmed_ = false;
  bool terminateRequested_ = false;
  bool writeSettings_ = true;

  // Widgets.
  QWidget* pageArea_ = nullptr;
  QSplitter* splitter_ = nullptr;
  ColourStrip* messageStrip_ = nullptr;
  QLabel* messageLabel_ = nullptr;
  QLabel* statusPanel_ = nullptr;
  ColourStrip* navigationStrip_ = nullptr;
  NavigationPanel* navigation_ = nullptr;
  PageOne* pageOne_ = nullptr;
  PageTwo* pageTwo_ = nullptr;

  // A hidden pop-up host disposes its panel a moment later, out of the panel's own handler.
  QTimer panelDisposeTimer_;
};

}  // namespace quelda

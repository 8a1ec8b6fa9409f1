/*
 * Builds and runs the main window. The constructor fills in missing frame builders and creates the
 * helper parts. FormCreate then starts listening for hand-overs, lays out the page area, message
 * strip, navigation strip and status panel, creates the shared objects, and applies stored
 * settings before it shows page one. The window listens to the document controller and mirrors the
 * undo, title and reopen state into the menu bar. The online, mail and group parts exist only
 * after AttachPopupHost, so the paths here that reach them check for null first. Closing runs the
 * closing steps once, and destruction writes the window settings while writing is on.
 */
#include "shell/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>
#include <cstdlib>
#include <ctime>

#include "document/card_document.h"
#include "document/text_table_labels.h"
#include "editor/canvas/card_canvas.h"
#include "editor/editor_panels.h"
#include "editor/information/information_frames.h"
#include "editor/navigation_panel.h"
#include "editor/page_one.h"
#include "editor/page_two.h"
#include "install/install_names.h"
#include "online/deployed_card_page.h"
#include "online/group_member_panel.h"
#include "online/group_members_window.h"
#include "online/help_panels.h"
#include "online/online_panels.h"
#include "online/popup_host.h"
#include "online/template_handler_check.h"
#include "panels/colour_strip.h"
#include "panels/panel_description.h"
#include "panels/ui_colours.h"
#include "platform/qt_text_painter.h"
#include "print/print_settings_registry.h"
#include "shell/document_commands.h"
#include "shell/hand_over_receiver.h"
#include "shell/help_pictures.h"
#include "shell/install_wiring.h"
#include "shell/mail_wiring.h"
#include "shell/main_menu_bar.h"
#include "shell/menu_commands.h"
#include "shell/online_wiring.h"
#include "shell/print_wiring.h"
#include "shell/startup_sequence.h"
#include "shell/window_services.h"
#include "text/countries.h"
#include "text/lang.h"
#include "text/program_texts.h"

namespace quelda {

namespace {

constexpr int kMessageStripHeight = 24;
constexpr int kMessageFontPixels = 19;
constexpr int kStatusPanelWidth = 1024;
// Delay in milliseconds between hiding the pop-up host and disposing its panel. HidePopup restarts
// the single-shot timer, so two hides within this time lead to one disposal, 500 ms after the last
// hide.
constexpr int kPanelDisposeDelayMs = 500;

// The window's settings as it closes: the hints switch, the reopen list and the banner help.
void SaveWindowSettings(SettingsStore& settings, DocumentController& document,
                        const WindowPreferences& preferences) {
  // One entry per reopen slot, read from ReopenList::kFirstFile upward, so the written list keeps
  // the menu's order.
  std::array<std::string, kReopenSlots> files;
  for (std::size_t i = 0; i < files.size(); ++i)
    files[i] = document.Reopen().Slot(ReopenList::kFirstFile + i);
  // The store gets the opposite of the pending flag: help still pending (true) is written as
  // false, meaning not yet shown.
  settings.WriteWindowSettings(preferences.showHints, files, !preferences.bannerHelpPending,
                               preferences.sponsorClicked);
}

}  // namespace

MainWindow::MainWindow(MainWindowEnvironment environment, QWidget* parent)
    : QMainWindow(parent), env_(std::move(environment)) {
  panelDisposeTimer_.setSingleShot(true);
  panelDisposeTimer_.setInterval(kPanelDisposeDelayMs);
  // The timer fires after HidePopup has returned, so the panel is disposed outside the handler
  // that hid it. The lambda still checks popup_ before using it.
  connect(&panelDisposeTimer_, &QTimer::timeout, this, [this] {
    if (popup_) popup_->DisposePanel();
  });
  // Defaults replace only the builders the environment left empty, so a test's own builder is
  // kept. They are set before FormCreate, which shows page one and so reaches these builders.
  if (!env_.frames.canvas) env_.frames.canvas = BuildCanvas;
  if (!env_.frames.informationPane) env_.frames.informationPane = BuildInformationPaneFrame;
  if (!env_.frames.bannerPane) env_.frames.bannerPane = BuildBannerPaneFrame;
  // The account frames come from the online wiring, which exists once the pop-up host does.
  if (!env_.frames.accountSteps)
    env_.frames.accountSteps = [this](MainWindowServices&, QWidget* host) -> QWidget* {
      // online_ is created only in AttachPopupHost, after this constructor has run. The lambda
      // therefore reads it at each call and returns no frame until the host is attached.
      return online_ ? online_->BuildAccountSteps(host) : nullptr;
    };
  if (!env_.frames.accountPage)
    env_.frames.accountPage = [this](MainWindowServices&, QWidget* host) -> QWidget* {
      return online_ ? online_->BuildAccountPage(host) : nullptr;
    };
  if (!env_.frames.accountIntro)
    env_.frames.accountIntro = [this](MainWindowServices&, QWidget* host) -> QWidget* {
      return online_ ? online_->BuildAccountIntro(host) : nullptr;
    };
  if (!env_.frames.deployPage)
    env_.frames.deployPage = [this](MainWindowServices& services, QWidget* pane) -> QWidget* {
      // The page is built even without online wiring; only the view-count fetch needs online_.
      DeployedCardPage* page = BuildDeployedCardPage(services, pane);
      if (online_) online_->FetchViewCounts(*page);
      return page;
    };
  if (!env_.frames.emailProgramPage)
    env_.frames.emailProgramPage = [this](MainWindowServices&, QWidget* pane) -> QWidget* {
      return mail_ ? mail_->BuildEmailProgramPage(pane) : nullptr;
    };
  // The parts are created before FormCreate because it uses commands_ for the menu bar and calls
  // handOver_, startup_ and documents_ directly.
  services_ = std::make_unique<WindowServices>(*this);
  commands_ = std::make_unique<MenuCommands>(*this);
  documents_ = std::make_unique<DocumentCommands>(*this);
  startup_ = std::make_unique<StartupSequence>(*this);
  handOver_ = std::make_unique<HandOverReceiver>(*this);
  FormCreate();
}

MainWindow::~MainWindow() {
  // settings_ is created after document_ in CreateSharedObjects, so a non-null settings_ means
  // document_ can be dereferenced. The custom colours are written only while the card document
  // exists.
  if (writeSettings_ && settings_) {
    SaveWindowSettings(*settings_, *document_, preferences_);
    if (info_) settings_->WriteCustomColours(editorPreferences_.customColours);
  }
  pictureSource_ = Bitmap();
  // The window stops listening before the pages and navigation are torn down, so later document
  // changes no longer call DocumentChanged on it.
  if (document_) document_->RemoveListener(this);
  DisposePageOne();
  DisposePageTwo();
  delete navigation_;
  navigation_ = nullptr;
}

void MainWindow::AttachPopupHost(PopupHost& popup) {
  popup_ = &popup;
  // Online wiring is always made once a host is attached. Mail wiring is made only when the
  // environment has a registry store, and without it the mail panels stay unregistered.
  online_ = std::make_unique<OnlineWiring>(*this, popup, env_.browser, env_.timers);
  if (env_.registry) mail_ = std::make_unique<MailWiring>(*this, popup, env_.clipboard);
  // Each library's windows; the pop-up host builds its progress windows itself.
  PanelRegistry& panels = popup.Panels();
  RegisterEditorPanels(panels, popup, Services());
  RegisterOnlinePanels(panels, *online_);
  // The template panels get a callable rather than a result, so registration is checked each time
  // they ask.
  RegisterTemplatePanels(panels, *online_, [this] { return TemplateHandlerRegistered(); });
  if (mail_) RegisterMailPanels(panels, *mail_);
  RegisterPrinting(popup, Services());
  RegisterInstallPanels(popup, *this);
  RegisterGroupMemberPanels(panels, Services(), Services());
  groupWindow_ = std::make_unique<GroupMembersWindow>(Services(), Services(), Services());
  // The help pages picture the other windows too, built out of sight.
  RegisterHelpPanels(
      panels, {Services(), Services(), Services()}, popup,
      [this, &panels](HelpPicture picture) { return TakeHelpPicture(*this, panels, picture); });
}

void MainWindow::ShowGroupWindow() {
  if (groupWindow_) groupWindow_->ShowGroupWindow();
}

// The registry store's exchange rows for templates, and the desktop's handler of template files.
bool MainWindow::TemplateHandlerRegistered() {
  // False without a registry store. Otherwise the environment's installed check is passed along as
  // it is, even when it is unset.
  return env_.registry &&
         IsTemplateHandlerRegistered(*env_.registry, install_names::kProductName, env_.installed);
}

// Empty size before BuildLayout has created the page area.
QSize MainWindow::PageAreaSize() const { return pageArea_ ? pageArea_->size() : QSize(); }

MainWindowServices& MainWindow::Services() { return *services_; }

const MainMenus& MainWindow::Menus() const { return menuBar_->Items(); }

void MainWindow::FormCreate() {
  // Listening first lets a second start that comes while this one builds its window wait for
  // the answer (its file is taken once the window runs) instead of opening a window of its own.
  handOver_->Listen(env_.ddeSocketName);
  BuildLayout();
  menuBar_ = std::make_unique<MainMenuBar>(*menuBar(), *commands_);

  // The edition follows the application title that the entry set.
  edition_ = env_.applicationTitle == kShortTitleName ? kShortTitleEdition : kFullEdition;
  // The text table, and the window titled with the product name.
  CreateSharedObjects();
  const QString productName = TextOf(*texts_, 0);
  setWindowTitle(productName);
  QApplication::setApplicationDisplayName(productName);
  // Page one in the stored text size, then the print, account and menu states.
  pageLevel_ = kPageOneLevel;
  startup_->ApplyStoredSettings();
  startup_->SetPrintSheetDefaults();
  // The account state is reset before the captions are set, and the captions before the reopen
  // list and document state that refine them.
  commands_->ResetAccountState();
  menuBar_->SetCaptions(*texts_, edition_);
  RebuildReopenMenu();
  documents_->SetDocumentState(false, false);
  // Window placement, the text size items, the strip colours and the menus enabled at start.
  startup_->PlaceWindow();
  menuBar_->CheckTextSize(textSize_);
  ColourStrips();
  menuBar_->EnableAtStart();
  // An uninstall run stops here, so no page, navigation or scheduled start-up actions are built.
  if (startup_->UninstallIfAsked()) return;
  // Page one with the navigation below it, the message strip closed.
  ShowPageOne(document_->Kind());
  BuildNavigation();
  // The page area takes the whole height and the message strip gets 0, which collapses it. The
  // earlier sizes from BuildLayout only seeded the layout.
  splitter_->setSizes({splitter_->height(), 0});
  // Seeds std::rand with the clock, so rand calls made afterwards differ between runs.
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  startup_->ScheduleStartupActions();
}

void MainWindow::CreateSharedObjects() {
  texts_ = std::make_unique<TextTable>();
  texts_->LoadBuiltInTexts();
  if (edition_ == kShortTitleEdition) texts_->ReplaceText(0, kShortTitleName);
  // session_ is created further down, and these callables may run at any time, so each one checks
  // it and yields an empty string while it is missing.
  texts_->accountName = [this] { return session_ ? session_->Name() : std::string(); };
  texts_->accountValue = [this](int id) {
    return session_ ? session_->AccountValue(id) : std::string();
  };
  // Without the country list the address pages offer no countries; the rest works.
  countries_ = std::make_unique<CountryTable>();
  painter_ = std::make_unique<QtTextPainter>();
  labels_ = std::make_unique<TextTableLabels>(*texts_, *countries_);
  info_ = std::make_unique<CardDocument>();
  // The document keeps raw pointers to the painter and labels, both owned by this window alongside
  // it.
  info_->SetTextPainter(painter_.get());
  info_->SetLabelTexts(labels_.get());
  document_ = std::make_unique<DocumentController>(*info_);
  session_ = std::make_unique<AccountSession>();
  // The listener is added before Reset, so the reset's announcement already reaches
  // DocumentChanged. That is possible because FormCreate has created menuBar_ before calling this.
  document_->AddListener(this);
  document_->Reset();
  // Dereferences env_.registry, so the environment must supply a registry store. The store is
  // named with text 0 after any edition replacement.
  settings_ = std::make_unique<SettingsStore>(*env_.registry, texts_->LookupText(0));
  addresses_ = settings_->ReadServiceAddresses();
}

void MainWindow::BuildLayout() {
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  splitter_ = new QSplitter(Qt::Vertical, central);
  splitter_->setHandleWidth(kSplitterHeight);
  pageArea_ = new QWidget(splitter_);
  auto* pageLayout = new QVBoxLayout(pageArea_);
  pageLayout->setContentsMargins(0, 0, 0, 0);
  messageStrip_ = new ColourStrip(0, splitter_);
  messageLabel_ = new QLabel(messageStrip_);
  QFont arial(QStringLiteral("Arial"));
  arial.setPixelSize(kMessageFontPixels);
  messageLabel_->setFont(arial);
  auto* messageLayout = new QVBoxLayout(messageStrip_);
  messageLayout->setContentsMargins(4, 0, 4, 0);
  messageLayout->addWidget(messageLabel_);
  splitter_->setStretchFactor(0, 1);
  // The page area cannot be collapsed by dragging. The message strip keeps QSplitter's collapsible
  // default, which lets FormCreate shrink it to nothing.
  splitter_->setCollapsible(0, false);
  splitter_->setSizes({400, kMessageStripHeight});
  layout->addWidget(splitter_, 1);

  navigationStrip_ = new ColourStrip(0, central);
  auto* navigationLayout = new QVBoxLayout(navigationStrip_);
  navigationLayout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(navigationStrip_);
  setCentralWidget(central);

  statusPanel_ = new QLabel(statusBar());
  statusPanel_->setMinimumWidth(kStatusPanelWidth);
  statusBar()->addWidget(statusPanel_);
}

void MainWindow::ColourStrips() {
  const WindowColours& colours = editorPreferences_.windowColours;
  ColourSplitter(*splitter_, static_cast<unsigned>(colours.Get(colour_slot::kBackground)));
  messageStrip_->SetColour(colours.Get(colour_slot::kMessageStrip));
}

void MainWindow::BuildNavigation() {
  // Any earlier panel is deleted first, so calling this again replaces the navigation instead of
  // adding a second one.
  delete navigation_;
  MainWindowServices& services = Services();
  navigation_ = new NavigationPanel({services, services, services, services, services, services},
                                    navigationStrip_);
  // Reads pageTwo_ at call time, so the navigation always sees the current page two or null.
  navigation_->findPageTwo = [this] { return pageTwo_; };
  navigationStrip_->layout()->addWidget(navigation_);
  // Before the window is laid out the strip can report a width of 0, and the window's own width
  // stands in then.
  const int width = navigationStrip_->width() > 0 ? navigationStrip_->width() : this->width();
  const int height = navigation_->BuildNavigationPanel(width);
  // Example: a panel height of 40 gives a strip of 2 × 40 − 8 = 72 pixels, with kSplitterHeight at
  // 8.
  navigationStrip_->setFixedHeight(2 * height - kSplitterHeight);
  navigation_->show();
}

void MainWindow::DocumentChanged(const DocumentChange& change) {
  // Every edit, undo and new document announces itself: Undo and Redo follow the history.
  const UndoStack& history = document_->History();
  // Runs for every change kind, the file-state kind included, so Undo and Redo never lag behind
  // the history.
  menuBar_->ShowUndoState(history.CanUndo(), history.UndoName(), history.CanRedo(),
                          history.RedoName());
  // File-state changes update the title and reopen list and skip the card repaint below.
  if (change.kind == DocumentChangeKind::kFileState) {
    UpdateTitle();
    RebuildReopenMenu();
    return;
  }
  // Other changes repaint only page one's right frame, and only when page one and that frame
  // exist.
  if (pageOne_ && pageOne_->RightFrame()) pageOne_->RightFrame()->update();
}

void MainWindow::RebuildReopenMenu() { menuBar_->ShowReopenList(document_->Reopen().MenuItems()); }

void MainWindow::ShowInformationPage(int page) {
  // With no page one the left frame passed is null.
  ShowInformationPageIn(pageOne_ ? pageOne_->LeftFrame() : nullptr, editorPreferences_.navigation,
                        page);
  if (navigation_) navigation_->RefreshNavigation();
}

void MainWindow::RefreshNavigation() {
  if (navigation_) navigation_->RefreshNavigation();
}

void MainWindow::ShowPanel(PanelKind kind) {
  if (popup_) popup_->ShowPanel(kind);
}

void MainWindow::HidePopup() {
  if (!popup_) return;
  popup_->hide();
  panelDisposeTimer_.start();
}

void MainWindow::TerminateProgram() {
  terminateRequested_ = true;
  if (env_.terminate) env_.terminate();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Print settings are written on every close attempt, including ones the closing steps then
  // refuse, unless writing is off or there is no registry store.
  if (env_.registry && writeSettings_) WritePrintSettings(*env_.registry, printSettings_);
  // Once a close is confirmed, later close events skip the closing steps and are accepted at once.
  if (closeConfirmed_ || commands_->RunClosingSteps()) {
    closeConfirmed_ = true;
    event->accept();
    if (popup_) popup_->hide();
    // Also sets terminateRequested_ before calling the environment's terminate, which may be
    // unset.
    TerminateProgram();
    return;
  }
  event->ignore();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // While stay on top is on, every resize sets the topmost state again.
  if (menuBar_ && menuBar_->Items().stayOnTop->isChecked() &&
      !(windowFlags() & Qt::WindowStaysOnTopHint))
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

}  // namespace quelda

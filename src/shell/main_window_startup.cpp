// Creation of the main window, the command line, the start-up timers and the hand-over of files
// from a second start.
#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QSplitter>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "document/card_document.h"
#include "document/object_ids.h"
#include "document/stored_preferences.h"
#include "document/text_table_labels.h"
#include "editor/page_one.h"
#include "online/panel_kinds.h"
#include "online/popup_host.h"
#include "platform/dde.h"
#include "platform/dialogs.h"
#include "platform/qt_text_painter.h"
#include "platform/registry.h"
#include "print/print_settings_registry.h"
#include "shell/command_line.h"
#include "shell/hand_over.h"
#include "shell/main_window.h"
#include "shell/window_placement.h"
#include "text/countries.h"
#include "text/lang.h"
#include "text/program_texts.h"

namespace quelda {

namespace {

constexpr int kDefaultTextSize = TForm1::kMediumTextSize;
constexpr const char* kUninstallKey = "\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
constexpr const char* kProductIdentifier = "2384597";
// Inclusive range of installed versions that trigger the install offer at start. A missing version
// reads as 0 and falls below it.
constexpr std::int32_t kFirstVersionWithStartupOffer = 1;
constexpr std::int32_t kLastVersionWithStartupOffer = 536;
constexpr int kTextUninstalled = 590;

// The parent folder keeps a trailing slash: "cards/party.card" gives "cards/".
std::string FolderOf(const std::filesystem::path& file) {
  return file.parent_path().string() + "/";
}

}  // namespace

void TForm1::FormCreate() {
  BuildLayout();
  BuildMenus();

  // The edition follows the application title that the entry set.
  edition_ = env_.applicationTitle == kShortTitleName ? kShortTitleEdition : kFullEdition;
  // The development menu stays out of sight.
  menus_.development->menuAction()->setVisible(false);
  // The command line is read before anything is built, so the uninstall flag and the pending files
  // are known in time for the steps below.
  ReadCommandLine();
  // The text table, and the window titled with the product name.
  CreateTexts();
  // Text 0 already carries the short title when edition_ selects it, because edition_ is set
  // before CreateTexts runs.
  const QString productName = TextOf(*texts_, 0);
  setWindowTitle(productName);
  QApplication::setApplicationDisplayName(productName);
  // Page one in the default text size.
  pageLevel_ = kPageOneLevel;
  // This default holds only until CreateDocumentHolder applies the stored startup settings, which
  // set textSize_ and the font again. The menu checks below therefore show the stored size.
  QFont windowFont = font();
  windowFont.setPointSize(kDefaultTextSize);
  setFont(windowFont);
  textSize_ = kDefaultTextSize;
  // The document holder with its settings, then the print, account and menu states.
  CreateDocumentHolder();
  SetPrintSheetDefaults();
  ResetAccountState();
  SetMenuCaptions();
  SetDocumentState(false, false);
  // Window placement, the text size items, the strip colours and the menus enabled at start.
  PlaceWindow();
  menus_.textSmall->setChecked(textSize_ == kSmallTextSize);
  menus_.textMedium->setChecked(textSize_ == kMediumTextSize);
  menus_.textLarge->setChecked(textSize_ == kLargeTextSize);
  ColourStrips();
  menus_.templates->menuAction()->setEnabled(true);
  menus_.tools->menuAction()->setEnabled(true);
  menus_.asCurrentStyle->setEnabled(false);
  // "-uninstall" runs the uninstall, says so and ends the program.
  if (uninstallRequested_) {
    // The result of the uninstall is not checked; the message is shown and the program ends either
    // way.
    RunUninstall();
    env_.dialogs->Ask(MessageKind::kInformation, MessageButtons::kOk,
                      texts_->LookupText(0) + " " + texts_->LookupText(kTextUninstalled));
    TerminateProgram();
    return;
  }
  // Page one with the navigation below it, the message strip closed.
  ShowPageOne(DocumentKind());
  BuildNavigation();
  // All height goes to the first pane and none to the second, which closes the message strip.
  splitter_->setSizes({splitter_->height(), 0});
  // Seeds std::rand, which the browser test uses for its refresh number.
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  // An installed older version offers installation once the window shows; a file or settings
  // argument of the command line is acted on a moment later; a second start may hand files over.
  CheckInstalled();
  // The offer is queued only when no settings argument is pending, the registry reports the
  // product installed, and its version lies in the range. For example, version 0 or 537 never
  // offers. timer1_ shows the panel after the window is up.
  if (pendingSettingsArgument_.empty() && installed_ &&
      installedVersion_ >= kFirstVersionWithStartupOffer &&
      installedVersion_ <= kLastVersionWithStartupOffer) {
    startupAction_ = panel_kind::kInstallAtStart;
    timer1_.start();
  }
  // Any pending command-line item is handled by Timer2Fired, which acts on only one of them.
  if (!pendingOpenFile_.empty() || !pendingTemplateFile_.empty() ||
      !pendingSettingsArgument_.empty())
    timer2_.start();
  StartDdeServer();
}

void TForm1::ReadCommandLine() {
  const CommandLine line = ParseCommandLine(env_.arguments);
  uninstallRequested_ = line.uninstall;
  pendingOpenFile_ = line.openFile;
  pendingTemplateFile_ = line.templateFile;
  pendingSettingsArgument_ = line.settingsArgument;
}

void TForm1::CreateTexts() {
  texts_ = std::make_unique<TLang>();
  texts_->LoadBuiltInTexts();
  if (edition_ == kShortTitleEdition) texts_->ReplaceText(0, kShortTitleName);
  // Both lambdas read session_ each time they are called. They work although session_ is created
  // later in CreateDocumentHolder, and return empty strings while no session exists.
  texts_->accountName = [this] { return session_ ? session_->Name() : std::string(); };
  texts_->accountValue = [this](int id) {
    return session_ ? session_->AccountValue(id) : std::string();
  };
  // Without the country list the address pages offer no countries; the rest works.
  countries_ = std::make_unique<Tlangc>();
}

void TForm1::CreateDocumentHolder() {
  painter_ = std::make_unique<QtTextPainter>();
  labels_ = std::make_unique<TextTableLabels>(*texts_, *countries_);
  info_ = std::make_unique<CardDocument>();
  info_->SetTextPainter(painter_.get());
  info_->SetLabelTexts(labels_.get());
  // The controller is built on info_ after the painter and label texts are attached.
  document_ = std::make_unique<DocumentController>(*info_);
  session_ = std::make_unique<AccountSession>();
  document_->AddListener(this);
  document_->Reset();
  // The settings store is keyed by text 0, the product name.
  settings_ = std::make_unique<SettingsStore>(*env_.registry, texts_->LookupText(0));
  addresses_ = settings_->ReadServiceAddresses();
  const StartupSettings settings = settings_->ReadStartupSettings();
  ApplyStoredPreferences(settings, preferences_, *info_);
  ApplyStartupSettings(settings);
  preferences_.customColours = settings_->ReadCustomColours();
}

void TForm1::ApplyStartupSettings(const StartupSettings& settings) {
  showHints_ = settings.hints;
  bannerHelpPending_ = settings.bannerHelpDue;
  sponsorClicked_ = settings.sponsorClicked;
  textSize_ = settings.textSize;
  QFont windowFont = font();
  windowFont.setPointSize(textSize_);
  setFont(windowFont);
  // Stored file i goes to slot ReopenList::kFirstFile + i. Three stored files fill kFirstFile to
  // kFirstFile + 2.
  for (std::size_t slot = 0; slot < settings.reopen.size(); ++slot)
    document_->Reopen().SetSlot(ReopenList::kFirstFile + slot, settings.reopen[slot]);

  menus_.showHints->setChecked(showHints_);
  // The card geometry is reset to the default for the units just applied.
  info_->SetObject(object_id::kCardGeometry, info_->DefaultCardGeometry());
  menus_.millimetres->setChecked(info_->UsesMillimetres());
  menus_.inches->setChecked(!info_->UsesMillimetres());
  // The guard is raised around the two programmatic checks so that a handler testing it can tell
  // them from a click.
  viewToggleGuard_ = true;
  menus_.positionCoordinates->setChecked(true);
  menus_.colourBlend->setChecked(false);
  viewToggleGuard_ = false;
}

void TForm1::SetPrintSheetDefaults() {
  printSettings_ = PrintSettings{};
  const int units = static_cast<int>(info_->GetUnits());
  // Units 0 and 1 leave millimetres off; any other value turns them on. Stored print settings in
  // the registry, when present, are read over these defaults.
  printSettings_.millimetres = !(units == 0 || units == 1);
  if (env_.registry) ReadPrintSettings(*env_.registry, printSettings_);
}

void TForm1::PlaceWindow() {
  QSize screen = env_.screenSize;
  // The environment's size wins. An empty size falls back to the primary screen, and stays empty
  // when there is none.
  if (screen.isEmpty()) {
    if (const QScreen* primary = QGuiApplication::primaryScreen()) screen = primary->size();
  }
  const WindowPlacement placement = PlaceMainWindow(screen.width(), screen.height());
  move(placement.left, placement.top);
  resize(placement.width, placement.height);
}

void TForm1::CheckInstalled() {
  RegistryKey key =
      env_.registry->OpenKey(Hive::kLocalMachine, kUninstallKey + texts_->LookupText(0));
  // A missing identifier reads as empty and does not match. A missing version reads as 0.
  installed_ = key.ReadString("SoftwareID").value_or("") == kProductIdentifier;
  installedVersion_ = key.ReadInteger("VersionID").value_or(0);
}

// Without an uninstall callback nothing runs and false is returned.
bool TForm1::RunUninstall() { return env_.uninstall ? env_.uninstall() : false; }

void TForm1::StartDdeServer() {
  // With no socket name no server starts. Each received set of lines goes to
  // TirmTemplateExecuteMacro.
  if (env_.ddeSocketName.empty()) return;
  ddeServer_ = new DdeServer(
      env_.ddeSocketName,
      [this](const std::vector<std::string>& lines) { TirmTemplateExecuteMacro(lines); }, this);
  ddeServer_->Listen();
}

void TForm1::Timer1Fired() {
  timer1_.stop();
  ShowPanel(startupAction_);
}

void TForm1::Timer2Fired() {
  timer2_.stop();
  // The pending values are copied and cleared before acting, so a hand-over that arrives while a
  // file opens starts from empty fields. Only one is acted on, in the order open file, template,
  // settings; with both a file and a template given, the template is dropped.
  const std::string open = pendingOpenFile_;
  const std::string templateFile = pendingTemplateFile_;
  const std::string settingsArgument = pendingSettingsArgument_;
  pendingOpenFile_.clear();
  pendingTemplateFile_.clear();
  pendingSettingsArgument_.clear();
  if (!open.empty())
    OpenPendingFile(open);
  else if (!templateFile.empty())
    OpenPendingTemplate(templateFile);
  else if (!settingsArgument.empty())
    RunSettingsArgument(settingsArgument);
}

void TForm1::Timer4Fired() {
  timer4_.stop();
  if (popup_) popup_->DisposePanel();
}

void TForm1::Timer5Fired() {
  timer5_.stop();
  // timer5_ restarts timer2_, so a hand-over takes the same path as a command-line file.
  timer2_.start();
}

void TForm1::OpenPendingFile(const std::string& path) {
  std::error_code error;
  // Relative paths are made absolute against the working directory. Folders and missing files fail
  // the regular-file test and are reported.
  const std::filesystem::path file = std::filesystem::absolute(path, error);
  if (error || !std::filesystem::is_regular_file(file, error)) {
    ReportOpenFailure(path);
    return;
  }
  // A running program may hold unsaved changes when a second start hands a card over.
  if (!ConfirmDiscard()) return;
  if (!ReadIntoDocument(file.string(), false)) {
    ReportOpenFailure(file.string());
    return;
  }
  preferences_.documentFolder = FolderOf(file);
  document_->SetKind(DocumentKindOfFile(path));
  ShowPageOne(DocumentKind());
  SetDocumentState(false, true);
  SetCurrentFile(file.string());
  SetDocumentState(false, true);
  // The reopen list gets the path with dot segments and links resolved where they exist.
  AddToReopenList(std::filesystem::weakly_canonical(file, error).string());
}

void TForm1::OpenPendingTemplate(const std::string& path) {
  std::error_code error;
  const std::filesystem::path file = std::filesystem::absolute(path, error);
  if (error || !std::filesystem::is_regular_file(file, error)) {
    ReportOpenFailure(path);
    return;
  }
  if (!ReadIntoDocument(file.string(), true)) {
    ReportOpenFailure(file.string());
    return;
  }
  // When page one shows with a right frame, that frame is only repainted. Otherwise the document
  // becomes a card and page one is shown for it.
  if (page1_ && page1_->RightFrame() && pageLevel_ == 1) {
    page1_->RightFrame()->update();
  } else {
    document_->SetKind(kCardDocument);
    ShowPageOne(kCardDocument);
  }
}

void TForm1::RunSettingsArgument(const std::string& argument) {
  const SettingsRequest request = ParseSettingsArgument(argument);
  // A request that does not act is ignored. Otherwise the account name is set and the title
  // updated before the panel opens.
  if (!request.acts) return;
  session_->SetName(request.accountName);
  settingsRun_ = true;
  UpdateTitle();
  ShowPanel(request.panelKind);
}

void TForm1::TirmTemplateExecuteMacro(const std::vector<std::string>& lines) {
  // Hand-overs are dropped while timer2_ runs, so a pending command-line file is not overwritten.
  if (timer2_.isActive()) return;
  const std::optional<HandOver> handOver = HandOverFromExecuteMacro(lines);
  if (!handOver || handOver->file.empty()) return;
  std::error_code error;
  if (!std::filesystem::is_regular_file(handOver->file, error)) {
    ReportOpenFailure(handOver->file);
    return;
  }
  (handOver->asTemplate ? pendingTemplateFile_ : pendingOpenFile_) = handOver->file;
  timer5_.start();
}

}  // namespace quelda

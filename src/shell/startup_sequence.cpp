/*
 * Runs the main window's start-up steps: stored settings, print defaults, placement, the uninstall
 * request, then the scheduling of delayed actions. The constructor parses the command line once
 * into pending fields. Two single-shot timers act on those fields later, one showing the
 * installation offer and one handling the pending file, template or settings argument. Files
 * handed over by a second start are written into the same pending fields. ActOnCommandLine clears
 * them before it acts, so a file queued while it works waits for the next run.
 */
#include "shell/startup_sequence.h"

#include <QGuiApplication>
#include <QScreen>

#include "base/product_id.h"
#include "controllers/panel_kind.h"
#include "document/card_document.h"
#include "document/object_ids.h"
#include "document/stored_preferences.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "print/print_settings_registry.h"
#include "shell/command_line.h"
#include "shell/document_commands.h"
#include "shell/hand_over.h"
#include "shell/hand_over_receiver.h"
#include "shell/main_menu_bar.h"
#include "shell/main_window.h"
#include "shell/window_placement.h"
#include "text/lang.h"

namespace quelda {

namespace {

// Registry path under the local-machine hive; CheckInstalled appends text 0 to it to name the
// program's own key.
constexpr const char* kUninstallKey = "\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
// Only an installed VersionID within this inclusive range leads to the installation offer at
// start.
constexpr std::int32_t kFirstVersionWithStartupOffer = 1;
constexpr std::int32_t kLastVersionWithStartupOffer = 536;
constexpr int kTextUninstalled = 590;
constexpr int kTextNotUninstalled = 3591;  // could not be removed completely:

}  // namespace

// Both timers are single-shot with the same 500 ms delay. The connections use the window as
// context, so they end when the window is destroyed.
StartupSequence::StartupSequence(MainWindow& window) : window_(window) {
  for (QTimer* timer : {&installOfferTimer_, &commandLineTimer_}) {
    timer->setSingleShot(true);
    timer->setInterval(kDelayMs);
  }
  QObject::connect(&installOfferTimer_, &QTimer::timeout, &window, [this] { OfferInstallation(); });
  QObject::connect(&commandLineTimer_, &QTimer::timeout, &window, [this] { ActOnCommandLine(); });
  const CommandLine line = ParseCommandLine(window.Environment().arguments);
  uninstallRequested_ = line.uninstall;
  pendingOpenFile_ = line.openFile;
  pendingTemplateFile_ = line.templateFile;
  pendingSettingsArgument_ = line.settingsArgument;
}

void StartupSequence::ApplyStoredSettings() {
  CardDocument& info = window_.Info();
  const StartupSettings settings = window_.Settings().ReadStartupSettings();
  ApplyStoredPreferences(settings, window_.EditorSettings(), info);
  window_.EditorSettings().customColours = window_.Settings().ReadCustomColours();
  WindowPreferences& preferences = window_.Preferences();
  preferences.showHints = settings.hints;
  preferences.bannerHelpPending = settings.bannerHelpDue;
  preferences.sponsorClicked = settings.sponsorClicked;
  window_.UseTextSize(settings.textSize);
  // Stored entries fill the reopen list from its first file slot on, in stored order.
  for (std::size_t slot = 0; slot < settings.reopen.size(); ++slot)
    window_.Document().Reopen().SetSlot(ReopenList::kFirstFile + slot, settings.reopen[slot]);

  const MainMenus& menus = window_.Menus();
  menus.showHints->setChecked(preferences.showHints);
  // The card geometry starts at its default every time, whatever was stored.
  info.SetObject(object_id::kCardGeometry, info.DefaultCardGeometry());
  window_.MenuBar().CheckUnits(info.UsesMillimetres());
  // The coordinates check is set and the colour blend check cleared at every start; neither comes
  // from the stored settings.
  menus.positionCoordinates->setChecked(true);
  menus.colourBlend->setChecked(false);
}

void StartupSequence::SetPrintSheetDefaults() {
  PrintSettings& printing = window_.Printing();
  // Resetting first means any value the registry lacks keeps its default; without a registry, only
  // the defaults and the units rule apply.
  printing = PrintSettings{};
  const int units = static_cast<int>(window_.Info().GetUnits());
  // Any unit value other than 0 or 1 counts as millimetres.
  printing.millimetres = !(units == 0 || units == 1);
  if (Registry* registry = window_.Environment().registry) ReadPrintSettings(*registry, printing);
}

void StartupSequence::PlaceWindow() {
  QSize screen = window_.Environment().screenSize;
  // If the environment gives no size and there is no primary screen, the size stays empty, and
  // PlaceMainWindow then returns a zero-sized placement at 0,0.
  if (screen.isEmpty()) {
    if (const QScreen* primary = QGuiApplication::primaryScreen()) screen = primary->size();
  }
  const WindowPlacement placement = PlaceMainWindow(screen.width(), screen.height());
  window_.move(placement.left, placement.top);
  window_.resize(placement.width, placement.height);
}

bool StartupSequence::UninstallIfAsked() {
  if (!uninstallRequested_) return false;
  const MainWindowEnvironment& environment = window_.Environment();
  // The settings the uninstall removes must not come back when the window goes.
  window_.StopWritingSettings();
  // Without an uninstall hook, nothing is left over, so the success message is shown.
  const std::string leftovers = environment.uninstall ? environment.uninstall() : std::string();
  const TextTable& texts = window_.Texts();
  if (leftovers.empty())
    environment.dialogs->Ask(MessageKind::kInformation, MessageButtons::kOk,
                             texts.LookupText(0) + " " + texts.LookupText(kTextUninstalled));
  else
    environment.dialogs->Ask(
        MessageKind::kWarning, MessageButtons::kOk,
        texts.LookupText(0) + " " + texts.LookupText(kTextNotUninstalled) + "\n" + leftovers);
  // Returning true tells the caller that the program is ending and no further start-up step should
  // run.
  window_.TerminateProgram();
  return true;
}

void StartupSequence::ScheduleStartupActions() {
  // An installed older version offers installation once the window shows; a file or settings
  // argument of the command line is acted on a moment later.
  CheckInstalled();
  // A settings argument suppresses the offer. A missing VersionID reads as 0, which is below the
  // range, so it never triggers the offer.
  if (pendingSettingsArgument_.empty() && installed_ &&
      installedVersion_ >= kFirstVersionWithStartupOffer &&
      installedVersion_ <= kLastVersionWithStartupOffer) {
    startupAction_ = PanelKind::kInstallAtStart;
    installOfferTimer_.start();
  }
  if (!pendingOpenFile_.empty() || !pendingTemplateFile_.empty() ||
      !pendingSettingsArgument_.empty())
    commandLineTimer_.start();
}

void StartupSequence::CheckInstalled() {
  RegistryKey key = window_.Environment().registry->OpenKey(
      Hive::kLocalMachine, kUninstallKey + window_.Texts().LookupText(0));
  const MainWindowEnvironment& environment = window_.Environment();
  // An installed hook in the environment takes precedence over the registry check. The version is
  // read from the key either way.
  installed_ = environment.installed ? environment.installed()
                                     : key.ReadString("SoftwareID").value_or("") == kProductIdText;
  installedVersion_ = key.ReadInteger("VersionID").value_or(0);
}

void StartupSequence::OfferInstallation() {
  installOfferTimer_.stop();
  window_.ShowPanel(startupAction_);
}

void StartupSequence::ActOnCommandLine() {
  commandLineTimer_.stop();
  // The fields are copied and cleared before acting. A hand-over queued during the open then sets
  // fresh pending values that survive this call.
  const std::string open = pendingOpenFile_;
  const std::string templateFile = pendingTemplateFile_;
  const std::string settingsArgument = pendingSettingsArgument_;
  pendingOpenFile_.clear();
  pendingTemplateFile_.clear();
  pendingSettingsArgument_.clear();
  acting_ = true;
  // Only one request is acted on per run: an open file first, then a template, then a settings
  // argument.
  if (!open.empty())
    window_.Documents().OpenHandedFile(open);
  else if (!templateFile.empty())
    window_.Documents().OpenHandedTemplate(templateFile);
  else if (!settingsArgument.empty())
    RunSettingsArgument(settingsArgument);
  acting_ = false;
  // A file handed over meanwhile comes next.
  window_.HandOver().TakeNext();
}

void StartupSequence::QueueHandedFile(const HandOver& handOver) {
  (handOver.asTemplate ? pendingTemplateFile_ : pendingOpenFile_) = handOver.file;
}

void StartupSequence::RunSettingsArgument(const std::string& argument) {
  const SettingsRequest request = ParseSettingsArgument(argument);
  // An argument that does not act leaves the name, flag, title and panel untouched.
  if (!request.acts) return;
  window_.Session().SetName(request.accountName);
  settingsRun_ = true;
  window_.UpdateTitle();
  window_.ShowPanel(request.panelKind);
}

}  // namespace quelda

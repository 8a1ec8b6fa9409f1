/*
 * Turns menu actions into calls on the main window held as window_. File and template commands
 * pass through its document commands, panels open through ShowPanel, and links open through the
 * environment's shell from the server root and the session's normalised name. Commands that
 * replace the document ask ConfirmDiscard first and stop on cancel. Sign-out and new-account share
 * ResetAccountState, which clears the session, deploy and signature state and updates menus and
 * title through SetSignedIn. Text-size and text-table commands end in ChangeTextSize, which
 * rebuilds the pages.
 */
#include "shell/menu_commands.h"

#include <QAction>
#include <QLabel>
#include <QStatusBar>
#include <charconv>
#include <cstdlib>
#include <optional>

#include "base/codepage.h"
#include "controllers/panel_kind.h"
#include "document/card_document.h"
#include "document/object_ids.h"
#include "editor/canvas/card_canvas.h"
#include "editor/page_one.h"
#include "editor/picture/picture_import.h"
#include "editor/style/style_bar.h"
#include "mailsetup/signature_locations.h"
#include "online/popup_host.h"
#include "online/request_engine.h"
#include "panels/main_window_services.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/shell.h"
#include "print/print_settings_registry.h"
#include "shell/document_commands.h"
#include "shell/main_menu_bar.h"
#include "shell/main_window.h"
#include "shell/online_wiring.h"
#include "shell/startup_sequence.h"
#include "text/credential.h"
#include "text/lang.h"
#include "text/message_texts.h"

namespace quelda {

namespace {

constexpr int kTextSnap = 181;
constexpr int kTextSpace = 202;
constexpr int kMinimumSnap = 1;
constexpr int kMaximumSnap = 100;
constexpr int kRandomLimit = 99999;  // random numbers from 0 to 99998

constexpr const char* kTextsFileName = "English.txt";
constexpr const char* kTextsFolder = "\\My Documents";

// A whole number of the snap prompt, or nothing for any other text.
std::optional<int> WholeNumber(const std::string& text) {
  // The whole trimmed text must parse: " 12 " gives 12, while "12mm", "" and values beyond int
  // range give nothing.
  const std::string_view trimmed = Trim(text);
  int value = 0;
  const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
  if (trimmed.empty() || error != std::errc() || end != trimmed.data() + trimmed.size())
    return std::nullopt;
  return value;
}

// The request of the development menu's text export and import.
FileDialogRequest TextsFileRequest(FileDialogRequest::Mode mode) {
  FileDialogRequest request;
  request.mode = mode;
  request.defaultExtension = "txt";
  request.fileName = kTextsFileName;
  request.initialFolder = HostPath(kTextsFolder).string();
  // The overwrite prompt matters for the save mode; the open mode uses the same request.
  request.options = {.overwritePrompt = true, .hideReadOnly = false, .resizable = true};
  return request;
}

}  // namespace

void MenuCommands::NewBlank() {
  // Each new-document command does nothing when ConfirmDiscard returns false.
  if (window_.Documents().ConfirmDiscard()) window_.Documents().NewDocument(kCardDocument);
}

void MenuCommands::NewFromTemplate() {
  if (window_.Documents().ConfirmDiscard()) window_.ShowPanel(PanelKind::kSelectTemplate);
}

void MenuCommands::NewBanner() {
  if (window_.Documents().ConfirmDiscard()) window_.Documents().NewDocument(kBannerDocument);
}

void MenuCommands::Open() { window_.Documents().Open(); }

void MenuCommands::Reopen(int slot) {
  window_.Documents().ReopenFile(static_cast<std::size_t>(slot));
}

void MenuCommands::Save() { window_.Documents().Save(); }

void MenuCommands::SaveAs() { window_.Documents().SaveAs(); }

void MenuCommands::Close() { window_.Documents().Close(); }

void MenuCommands::ClearBackground() { window_.Documents().ClearBackground(); }

void MenuCommands::ResizeBackground() { window_.Documents().ResizeBackground(); }

void MenuCommands::ExportCard() { quelda::ExportCard(window_.Services(), window_.Services()); }

void MenuCommands::Exit() {
  // Exit ends the program without closing the window, so it keeps the print settings itself.
  if (Registry* registry = window_.Environment().registry)
    WritePrintSettings(*registry, window_.Printing());
  if (!RunClosingSteps()) return;
  window_.ConfirmClose();
  window_.TerminateProgram();
}

void MenuCommands::ShowPanel(int kind) { window_.ShowPanel(PanelKindFromNumber(kind)); }

void MenuCommands::OpenTemplate() { window_.Documents().OpenTemplateWithDialog(); }

void MenuCommands::SaveTemplate() { window_.Documents().SaveTemplate(); }

void MenuCommands::SaveTemplateAs() { window_.Documents().SaveTemplateAs(); }

// The size mode goes into the card first, so that the uploaded design carries it.
void MenuCommands::DeployPrivateTemplate(const char* sizeMode) {
  const CardObject* stored = window_.Info().FindObject(object_id::kSizeMode);
  // The size mode is set, and the document marked changed, only when it is missing or different,
  // so a repeat deploy with the same mode leaves the state alone. Without online wiring the mode
  // is still stored but nothing is uploaded.
  if (!stored || stored->text != sizeMode) {
    window_.Document().SetObject(object_id::kSizeMode, sizeMode);
    window_.Documents().SetDocumentState(true, true);
  }
  if (OnlineWiring* online = window_.Online()) online->Engine().DeployPrivateTemplate();
}

void MenuCommands::ShowPrivateTemplate() {
  window_.Environment().shell->Open(window_.Addresses().serverRoot +
                                    "?templateinfo=" + window_.Session().NormalisedName());
}

void MenuCommands::DeployVariableSizeTemplate() { DeployPrivateTemplate(kSizeModeVariable); }

void MenuCommands::DeployUserUnitsTemplate() { DeployPrivateTemplate(kSizeModeUserUnits); }

void MenuCommands::DeployFixedSizeTemplate() { DeployPrivateTemplate(kSizeModeFixed); }

void MenuCommands::TextSize(int size) {
  // The menu check is set before the pages rebuild.
  window_.MenuBar().CheckTextSize(size);
  window_.ChangeTextSize(size);
}

void MenuCommands::StayOnTop() {
  const bool stayOnTop = window_.Menus().stayOnTop->isChecked();
  // Visibility is read before the flag changes, because the change hides the window.
  const bool wasVisible = window_.isVisible();
  window_.setWindowFlag(Qt::WindowStaysOnTopHint, stayOnTop);
  // Changing the flag hides a shown window; it comes back where it was, without activation.
  if (wasVisible) {
    window_.setAttribute(Qt::WA_ShowWithoutActivating, true);
    window_.show();
    window_.setAttribute(Qt::WA_ShowWithoutActivating, false);
  }
}

void MenuCommands::ShowHints() {
  window_.Preferences().showHints = window_.Menus().showHints->isChecked();
  if (CardCanvas* canvas = FindCanvas(window_.Services())) canvas->UpdateHintPanel();
}

void MenuCommands::Undo() {
  // With a canvas, its editor owns undo. Otherwise the document undoes, and the document is marked
  // changed only when something was undone.
  if (CardCanvas* canvas = FindCanvas(window_.Services())) {
    canvas->Editor().Undo();
    return;
  }
  if (window_.Document().Undo()) window_.Documents().SetDocumentState(true, true);
}

void MenuCommands::Redo() {
  if (CardCanvas* canvas = FindCanvas(window_.Services())) {
    canvas->Editor().Redo();
    return;
  }
  // Same order as Undo: the canvas editor first, then the document, marked changed only on
  // success.
  if (window_.Document().Redo()) window_.Documents().SetDocumentState(true, true);
}

void MenuCommands::Snap() {
  const TextTable& texts = window_.Texts();
  CardDocument& info = window_.Info();
  // The prompt is filled with the current spacing. Cancel gives no answer and changes nothing.
  const std::optional<std::string> answer = window_.Environment().dialogs->InputBox(
      {texts.LookupText(kTextSnap), texts.LookupText(kTextSpace),
       std::to_string(window_.EditorSettings().snapSpacing)});
  if (!answer) return;
  const std::optional<int> spacing = WholeNumber(*answer);
  // Only whole numbers from 1 to 100 are kept: "25" is taken, while "0", "150" and "abc" leave the
  // spacing as it was.
  if (spacing && *spacing >= kMinimumSnap && *spacing <= kMaximumSnap)
    window_.EditorSettings().snapSpacing = *spacing;
}

void MenuCommands::UseInches() { SetUnits(static_cast<int>(Units::kInches)); }

void MenuCommands::UseMillimetres() { SetUnits(static_cast<int>(Units::kMillimetres)); }

void MenuCommands::SetUnits(int units) {
  CardDocument& info = window_.Info();
  // Units go first, because the print units, the default geometry and the menu checks below all
  // read them back from info.
  info.SetUnits(static_cast<Units>(units));
  window_.Printing().millimetres = info.UsesMillimetres();
  info.SetObject(object_id::kCardGeometry, info.DefaultCardGeometry());
  if (PageOne* page = window_.CurrentPageOne(); page && page->RightFrame())
    page->RightFrame()->update();
  window_.Settings().WriteUnits(units);
  window_.MenuBar().CheckUnits(info.UsesMillimetres());
}

void MenuCommands::DefaultFontFromCurrentStyle() {
  if (CardCanvas* canvas = FindCanvas(window_.Services()); canvas && canvas->CurrentStyleBar())
    canvas->CurrentStyleBar()->SetDefaultStyleFromCurrent();
}

void MenuCommands::ShowPositionCoordinates() {
  PairViewToggle(window_.Menus().positionCoordinates, window_.Menus().colourBlend);
}

void MenuCommands::ShowColourBlend() {
  PairViewToggle(window_.Menus().colourBlend, window_.Menus().positionCoordinates);
}

void MenuCommands::PairViewToggle(QAction* clicked, QAction* other) {
  // A nested call returns at once, so checking the other item cannot bounce back. The two items
  // stay opposite: checking one unchecks the other, and unchecking one checks the other.
  if (viewToggleGuard_) return;
  viewToggleGuard_ = true;
  other->setChecked(!clicked->isChecked());
  // The status bar message and the status strip are cleared whichever item changed.
  window_.statusBar()->clearMessage();
  window_.WindowStrips().status->clear();
  viewToggleGuard_ = false;
}

void MenuCommands::DeployCard() {
  // Both deploy commands prepare a redeploy before opening their panel.
  window_.Deploy().PrepareRedeploy();
  window_.ShowPanel(PanelKind::kDeployOptions);
}

// Only a banner is deployed as the banner: a card here would replace the account's banner.
void MenuCommands::DeployBanner() {
  if (window_.Document().Kind() != kBannerDocument) return;
  window_.Deploy().PrepareRedeploy();
  window_.ShowPanel(PanelKind::kDeployBanner);
}

void MenuCommands::TestInBrowser() {
  window_.Environment().shell->Open(window_.Addresses().serverRoot +
                                    "?card=" + window_.Session().NormalisedName() +
                                    "&refresh=" + std::to_string(std::rand() % kRandomLimit));
}

void MenuCommands::ShowPersonalPage() {
  window_.Environment().shell->Open(window_.Addresses().serverRoot +
                                    "?info=" + window_.Session().NormalisedName());
}

void MenuCommands::SetUpEmailFromAccountMenu(int panelKind) {
  // The origin is recorded before the panel opens, so the set-up can tell which menu started it.
  window_.Signature().Origin = SetupOrigin::kAccountMenu;
  window_.ShowPanel(PanelKindFromNumber(panelKind));
}

void MenuCommands::SetUpEmailFromBannerMenu(int panelKind) {
  window_.Signature().Origin = SetupOrigin::kBannerMenu;
  window_.ShowPanel(PanelKindFromNumber(panelKind));
}

void MenuCommands::NewAccount() {
  // Nothing happens while the session name has at least kMinimumAccountName characters.
  if (window_.Session().Name().size() >= kMinimumAccountName) return;
  // Page two is left first because EnterPageTwo returns at once when the level is already 2, which
  // would keep the old page. The account page is chosen before the navigation refresh so the
  // refresh shows it.
  if (window_.PageLevel() == 2) window_.LeavePageTwo();
  ResetAccountState();
  window_.EnterPageTwo();
  window_.EditorSettings().navigation.page = kAccountPage;
  if (OnlineWiring* online = window_.Online()) online->StartNewAccountForm();
  window_.RefreshNavigation();
}

void MenuCommands::SignOut() {
  ResetAccountState();
  window_.HidePopup();
  // The pages are switched only when page two exists; page one stays as it is.
  if (window_.CurrentPageTwo()) {
    window_.LeavePageTwo();
    window_.RefreshNavigation();
  }
}

void MenuCommands::ModifyUsers() { window_.ShowGroupWindow(); }

void MenuCommands::OpenServerRoot() {
  window_.Environment().shell->Open(window_.Addresses().serverRoot);
}

void MenuCommands::OpenWebSite() {
  window_.Environment().shell->Open(window_.Addresses().webSiteRoot);
}

void MenuCommands::ShowTextIds() {
  window_.Texts().SetShowIds(window_.Menus().showTextIds->isChecked());
  // The frames are rebuilt with the new texts; the menu keeps its captions.
  window_.ChangeTextSize(window_.TextSize());
}

void MenuCommands::ExportTexts() {
  const std::optional<FileDialogResult> chosen =
      window_.Environment().dialogs->ChooseFile(TextsFileRequest(FileDialogRequest::Mode::kSave));
  if (!chosen) return;
  if (!window_.Texts().SaveTexts(chosen->path)) window_.Documents().ReportSaveFailure(chosen->path);
}

void MenuCommands::ImportTexts() {
  Dialogs& dialogs = *window_.Environment().dialogs;
  if (const std::optional<FileDialogResult> chosen =
          dialogs.ChooseFile(TextsFileRequest(FileDialogRequest::Mode::kOpen))) {
    // The pages rebuild even after cancel or a failed load.
    if (!window_.Texts().LoadTexts(chosen->path))
      dialogs.Error(window_.Texts().LookupText(kTextOpenFailed));
  }
  window_.ChangeTextSize(window_.TextSize());
}

void MenuCommands::SaveScreenImage() {
  quelda::SaveScreenImage(window_.Services(), *window_.centralWidget());
}

void MenuCommands::ResetAccountState() {
  window_.Session().Reset();
  // The next account starts with its password remembered, whatever the last sign-in chose.
  if (OnlineWiring* online = window_.Online()) online->SetRememberPassword(true);
  SetSignedIn(false);
  window_.Info().SetDeployOptions(DeployOptions{});
  window_.Deploy().Reset();
  // The print units follow the card again after the deploy state is reset.
  window_.Printing().millimetres = window_.Info().UsesMillimetres();
  // The signature starts again from the stored card-or-icon choice, and where the e-mail
  // programs keep their signatures is looked up afresh.
  SignatureSettings& signature = window_.Signature();
  signature = SignatureSettings();
  signature.ShowCard = window_.Settings().ReadShowCard();
  if (Registry* registry = window_.Environment().registry)
    DiscoverSignatureLocations(*registry, signature);
}

// The menu and the title both change, since the title carries the account name.
void MenuCommands::SetSignedIn(bool signedIn) {
  window_.MenuBar().SetSignedIn(signedIn, window_.Texts());
  window_.UpdateTitle();
}

bool MenuCommands::RunClosingSteps() {
  // Cancel, or a save that failed, keeps the window open.
  if (!window_.Documents().ConfirmDiscard()) return false;
  // An installed program closes without the offer. Otherwise an available install-offer panel is
  // shown in place of closing.
  if (window_.Startup().Installed()) return true;
  PopupHost* popup = window_.Popup();
  if (popup && popup->HasPanel(PanelKind::kInstallOffer)) {
    window_.ShowPanel(PanelKind::kInstallOffer);
    return false;
  }
  return true;
}

}  // namespace quelda

/*
 * Lets the person edit the signature page for either the Express or the Outlook kind and writes it
 * to that kind's signature file; the panel kind kSignatureExpress selects Express. InitialisePanel
 * fills the pane with the kind's kept text, or with a freshly rendered page when that text is
 * blank. When the pane's text has no link to the account's card, it offers to reset the text to
 * the fresh page. Save and Save As first keep the pane's text in the signature settings, then
 * write the file and show the panel again through the pop-up host's action timer. Save As appears
 * only for Express.
 */
#include "online/signature_template_panel.h"

#include <QPlainTextEdit>

#include "base/ascii_case.h"
#include "base/codepage.h"
#include "base/trim.h"
#include "controllers/panel_kind.h"
#include "document/card_document.h"
#include "mailsetup/express_lookups.h"
#include "mailsetup/express_setup.h"
#include "mailsetup/program_files.h"
#include "mailsetup/signature_files.h"
#include "mailsetup/signature_page.h"
#include "mailsetup/signature_settings.h"
#include "online/email_program_page.h"
#include "online/mail_services.h"
#include "online/mail_setup_run.h"
#include "online/popup_host.h"
#include "panels/colour_strip.h"
#include "panels/main_window_services.h"
#include "panels/ui_colours.h"
#include "platform/dialogs.h"
#include "text/credential.h"
#include "text/lang.h"

namespace quelda {

namespace {

constexpr int kTextSave = 392;
constexpr int kTextSaveAs = 393;
constexpr int kTextCancel = 394;
constexpr int kTextNoCard = 1030;
constexpr int kTextReset = 1031;
constexpr int kTextCannotCreate = 2550;
constexpr int kWidth = 620;
constexpr int kPaneHeight = 340;
constexpr int kMargin = 10;
constexpr int kButtonPadding = 24;
constexpr int kButtonExtraHeight = 9;

}  // namespace

// The page template's own links (the card's picture or icon at "?bizcard=" or "?icon=") count as
// well as a "?card=" link.
bool SignatureShowsCard(std::string_view page, std::string_view serverRoot,
                        std::string_view accountName) {
  const std::string text = AsciiUpper(page);
  const std::string root = AsciiUpper(serverRoot);
  const std::string name = AsciiUpper(EscapeUrlValue(NormaliseUserName(accountName)));
  // Any one of the three keys is enough.
  for (const char* key : {"?CARD=", "?BIZCARD=", "?ICON="})
    if (text.find(root + key + name) != std::string::npos) return true;
  return false;
}

SignatureTemplatePanel::SignatureTemplatePanel(MailServices& mail, QWidget* parent)
    : HostedPanel(parent),
      mail_(mail),
      pane_(new QPlainTextEdit(this)),
      strip_(new ColourStrip(0, this)),
      save_(new PanelButton(0, strip_)),
      saveAs_(new PanelButton(0, strip_)),
      cancel_(new PanelButton(0, strip_)) {
  setMouseTracking(true);
  // Without wrapping, the page's lines show as they are written.
  pane_->setLineWrapMode(QPlainTextEdit::NoWrap);
  save_->SetBold(true);
  for (PanelButton* button : {save_, saveAs_, cancel_}) looks_.Add(*button);
  save_->onClick = [this] { SaveClick(); };
  saveAs_->onClick = [this] { SaveAsClick(); };
  cancel_->onClick = [this] { CancelClick(); };
}

bool SignatureTemplatePanel::Express() const { return Kind() == PanelKind::kSignatureExpress; }

std::string SignatureTemplatePanel::PaneText() const {
  // The pane holds UTF-8; the signature settings and the card check work on Windows-1252.
  return Utf8ToWindows1252(pane_->toPlainText().toUtf8().toStdString());
}

void SignatureTemplatePanel::InitialisePanel(PanelKind kind) {
  HostedPanel::InitialisePanel(kind);
  const TextTable& texts = mail_.Interface().Texts();
  const WindowColours& colours = mail_.Document().Preferences().windowColours;
  PaintBackground(*this, colours.Get(colour_slot::kPane));
  strip_->SetColour(colours.Get(colour_slot::kStrip));
  for (PanelButton* button : {save_, saveAs_, cancel_})
    button->SetFace(colours.Get(colour_slot::kStripButton));
  save_->SetCaption(TextOf(texts, kTextSave));
  saveAs_->SetCaption(TextOf(texts, kTextSaveAs));
  cancel_->SetCaption(TextOf(texts, kTextCancel));
  // Save As is shown only for the Express kind.
  saveAs_->setVisible(Express());

  const SignatureSettings& signature = mail_.Signature();
  const std::string& kept =
      Express() ? signature.ExpressSignatureText : signature.OutlookSignatureText;
  const std::string fresh = RenderCurrentSignature(mail_);
  // A kept text of nothing but blanks counts as none, and the fresh page is shown.
  pane_->setPlainText(ShownText(Trim(kept).empty() ? fresh : kept));
  // The card check runs on the pane's text. Only Yes replaces it with the fresh page; No keeps the
  // text without a card link.
  if (!SignatureShowsCard(PaneText(), mail_.Interface().Addresses().serverRoot,
                          mail_.Account().AccountName()) &&
      mail_.Interface().GetDialogs().Ask(MessageKind::kWarning, MessageButtons::kYesNo,
                                         texts.LookupText(kTextNoCard) + "\n\r" +
                                             texts.LookupText(kTextReset)) == DialogAnswer::kYes)
    pane_->setPlainText(ShownText(fresh));

  pane_->setGeometry(kMargin, kMargin, kWidth - 2 * kMargin, kPaneHeight);
  const int top = 2 * kMargin + kPaneHeight;
  const int stripHeight = PlaceButtonStrip(*strip_, {save_, saveAs_, cancel_}, kWidth, top,
                                           {kButtonPadding, kButtonExtraHeight});
  setFixedSize(kWidth, top + stripHeight);
}

// The edited text is what the e-mail program gets: it is kept for the rest of the run and
// written to the signature file.
void SignatureTemplatePanel::WriteSignature(bool ours) {
  SignatureSettings& signature = mail_.Signature();
  const std::string cannotCreate = mail_.Interface().Texts().LookupText(kTextCannotCreate) + " ";
  if (Express()) {
    // Express writes one file and reports only its failure. Outlook's writer gets a callback that
    // asks for a path, and a failed page is reported in place of any other error.
    if (!WriteExpressSignatureFile(signature, signature.ExpressSignatureText, ours))
      mail_.Interface().GetDialogs().Error(cannotCreate + signature.ExpressSignaturePath);
    return;
  }
  Dialogs& dialogs = mail_.Interface().GetDialogs();
  const SignatureFilesResult written =
      WriteOutlookSignatureFiles(signature, signature.OutlookSignatureText,
                                 [&dialogs] { return AskOutlookSignaturePath(dialogs); });
  if (!written.pageWritten)
    dialogs.Error(cannotCreate + signature.OutlookSignaturePath);
  else if (!written.error.empty())
    dialogs.Error(written.error);
}

void SignatureTemplatePanel::ShowAgain() {
  PopupHost& popup = mail_.Popup();
  // The e-mail program page, when one exists, gets Edit Template enabled again before the action
  // timer starts for this kind.
  if (EmailProgramPage* page = FindEmailProgramPage(mail_.Pages())) page->EnableEditTemplate();
  popup.StartActionTimer(Kind());
}

// The pane's text becomes the kind's signature text; unless it is the page a set-up would write
// anyway, it is the person's own, which a set-up must not replace without asking.
void SignatureTemplatePanel::KeepPaneText() {
  SignatureSettings& signature = mail_.Signature();
  const std::string text = PaneText();
  // The text counts as edited only when it differs from what a render gives now, so text equal to
  // the fresh page is not the person's own.
  const bool edited = text != RenderCurrentSignature(mail_);
  if (Express()) {
    signature.ExpressSignatureText = text;
    signature.ExpressTextEdited = edited;
  } else {
    signature.OutlookSignatureText = text;
    signature.OutlookTextEdited = edited;
  }
}

void SignatureTemplatePanel::SaveClick() {
  SignatureSettings& signature = mail_.Signature();
  KeepPaneText();
  mail_.Popup().hide();
  bool ours = true;
  if (Express()) {
    Registry& registry = mail_.GetRegistry();
    const OwnExpressSignature own =
        FindOwnExpressSignature(registry, FindExpressIdentity(registry));
    // For Express the file is ours only when an own Express signature is found and its file is the
    // path in the settings. For Outlook the flag stays true, and WriteSignature uses it only for
    // Express.
    ours = !own.key.empty() && own.file == signature.ExpressSignaturePath;
  }
  WriteSignature(ours);
  ShowAgain();
}

void SignatureTemplatePanel::SaveAsClick() {
  SignatureSettings& signature = mail_.Signature();
  const std::string& path =
      Express() ? signature.ExpressSignaturePath : signature.OutlookSignaturePath;
  FileDialogRequest request;
  request.mode = FileDialogRequest::Mode::kSave;
  request.filter = "HTML|*.html";
  request.defaultExtension = "html";
  // The dialog speaks host paths (UTF-8); the signature settings keep program paths.
  request.initialFolder = ProgramHostPath(FolderOf(path)).string();
  request.fileName = Windows1252ToUtf8(FileNameOf(path));
  request.options.overwritePrompt = true;
  request.options.pathMustExist = true;
  Dialogs& dialogs = mail_.Interface().GetDialogs();
  const std::optional<FileDialogResult> chosen = dialogs.ChooseFile(request);
  // Cancelling the dialog changes nothing, not even the kept text.
  if (!chosen) return;
  const std::optional<std::string> chosenPath = ProgramPathOfHost(chosen->path);
  // A host path with no program path is reported, and neither text nor path is kept.
  if (!chosenPath) {
    dialogs.Error(mail_.Interface().Texts().LookupText(kTextCannotCreate) + " " +
                  Utf8ToWindows1252(chosen->path));
    return;
  }
  KeepPaneText();
  if (Express()) {
    signature.ExpressSignaturePath = *chosenPath;
    // Express writes to the new path with ours false, then updates the registry entry for its own
    // signature file. Outlook only stores the new path and writes nothing here.
    WriteSignature(false);
    UpdateOwnExpressSignatureFile(mail_.GetRegistry(), signature);
  } else {
    signature.OutlookSignaturePath = *chosenPath;
  }
  mail_.Popup().hide();
  ShowAgain();
}

void SignatureTemplatePanel::CancelClick() { mail_.Popup().ClosePanel(false, PanelKind::kNone); }

void SignatureTemplatePanel::CleanUp() {
  // Edit Template on the e-mail program page is enabled again when the panel goes away.
  if (EmailProgramPage* page = FindEmailProgramPage(mail_.Pages())) page->EnableEditTemplate();
}

void SignatureTemplatePanel::mouseMoveEvent(QMouseEvent* event) {
  looks_.ResetAll();
  HostedPanel::mouseMoveEvent(event);
}

}  // namespace quelda

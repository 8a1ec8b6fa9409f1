/*
 * Drives a mail program set-up started from the modify-settings window. It first asks whether a
 * signature on a loopback server root may be written, then chooses between a freshly rendered
 * signature page and the text the person edited. It then calls the set-up for Outlook Express,
 * Outlook or EarthLink and maps the outcome to a MailSetupEnd plus the notes window to open next.
 * When the set-up succeeds or writes the file only, the editor's stored text is brought into line
 * with what was written. The Linux path asks the same loopback question but makes no editor
 * choice.
 */
#include "online/mail_setup_run.h"

#include <optional>

#include "controllers/panel_kind.h"
#include "mailsetup/earthlink_setup.h"
#include "mailsetup/express_setup.h"
#include "mailsetup/linux_mail_setup.h"
#include "mailsetup/outlook_setup.h"
#include "mailsetup/program_files.h"
#include "online/mail_services.h"
#include "online/request_url.h"
#include "panels/main_window_services.h"
#include "platform/dialogs.h"
#include "text/lang.h"

namespace quelda {

namespace {

constexpr int kTextCannotCreate = 2550;
constexpr int kTextLoopbackSignature = 3300;
constexpr int kTextWriteAnyway = 3301;
constexpr int kTextReplaceEdited = 3540;
constexpr int kTextReplaceEditedChoices = 3541;

// The text the editor keeps for the program of a modify-settings kind, and whether the person
// wrote it; nothing for EarthLink TotalAccess, which has no editor.
struct EditorText {
  std::string* text = nullptr;
  bool* edited = nullptr;
};

// Only the Outlook Express and Outlook kinds have editor text. Every other kind, EarthLink
// included, yields both pointers null, which ChoosePage and RunMailSetup read as no editor.
EditorText EditorTextOf(SignatureSettings& signature, PanelKind kind) {
  if (kind == PanelKind::kOutlookExpressSettings)
    return {&signature.ExpressSignatureText, &signature.ExpressTextEdited};
  if (kind == PanelKind::kOutlookSettings)
    return {&signature.OutlookSignatureText, &signature.OutlookTextEdited};
  return {};
}

// The page the set-up writes: a fresh one, or the person's own text from the editor when they
// keep it. Nothing when they cancel.
std::optional<std::string> ChoosePage(MailServices& mail, const EditorText& editor) {
  std::string fresh = RenderCurrentSignature(mail);
  // No question is needed when there is no editor, the person never edited the text, or their text
  // already equals the fresh render; in each of these cases the fresh page wins.
  if (!editor.edited || !*editor.edited || *editor.text == fresh) return fresh;
  const TextTable& texts = mail.Interface().Texts();
  // Yes replaces the person's text with the fresh page and No keeps their text. Cancel, or any
  // other answer, ends the run with nothing.
  switch (mail.Interface().GetDialogs().Ask(MessageKind::kQuestion, MessageButtons::kYesNoCancel,
                                            texts.LookupText(kTextReplaceEdited) + "\n\n" +
                                                texts.LookupText(kTextReplaceEditedChoices))) {
    case DialogAnswer::kYes:
      return fresh;
    case DialogAnswer::kNo:
      return *editor.text;
    default:
      return std::nullopt;
  }
}

}  // namespace

bool SignatureRootAccepted(MailServices& mail) {
  const TextTable& texts = mail.Interface().Texts();
  const std::string& root = mail.Interface().Addresses().serverRoot;
  // Only a loopback server root raises the question; any other root is accepted without asking.
  if (!RootIsLoopback(root)) return true;
  const std::string question = texts.LookupText(kTextLoopbackSignature) + " " + root + "\n\n" +
                               texts.LookupText(kTextWriteAnyway);
  // Any answer but Yes, including closing the box, declines.
  return mail.Interface().GetDialogs().Ask(MessageKind::kWarning, MessageButtons::kYesNo,
                                           question) == DialogAnswer::kYes;
}

std::optional<std::string> AskOutlookSignaturePath(Dialogs& dialogs) {
  FileDialogRequest request;
  // A save dialog for an HTML file that suggests Card_1.html, with the overwrite prompt and
  // path-must-exist options set.
  request.mode = FileDialogRequest::Mode::kSave;
  request.filter = "HTML|*.html";
  request.defaultExtension = "html";
  request.fileName = "Card_1.html";
  request.options.overwritePrompt = true;
  request.options.pathMustExist = true;
  const std::optional<FileDialogResult> chosen = dialogs.ChooseFile(request);
  if (!chosen) return std::nullopt;
  // A name the signature settings cannot hold counts as cancelled: the page is reported unwritten.
  return ProgramPathOfHost(chosen->path);
}

MailSetupRun RunMailSetup(MailServices& mail, PanelKind kind, bool addToReplies,
                          const std::string& identity) {
  Dialogs& dialogs = mail.Interface().GetDialogs();
  const TextTable& texts = mail.Interface().Texts();
  // The loopback question comes before the editor question, so declining it never touches the
  // editor state.
  if (!SignatureRootAccepted(mail)) return {MailSetupEnd::kDeclined, PanelKind::kNone};

  SignatureSettings& signature = mail.Signature();
  const EditorText editor = EditorTextOf(signature, kind);
  const std::optional<std::string> chosenPage = ChoosePage(mail, editor);
  // A cancelled choice also ends as kDeclined, which the caller treats like the loopback refusal:
  // no settings are saved and no notes follow.
  if (!chosenPage) return {MailSetupEnd::kDeclined, PanelKind::kNone};
  const std::string& page = *chosenPage;
  SetupResult result;
  PanelKind notes = PanelKind::kNone;
  switch (kind) {
    case PanelKind::kOutlookExpressSettings:
      result = SetUpOutlookExpress(mail.GetRegistry(), signature, page, addToReplies);
      notes = PanelKind::kExpressNotes;
      break;
    case PanelKind::kOutlookSettings:
      result = SetUpOutlook(mail.GetRegistry(), signature, page, addToReplies,
                            [&dialogs] { return AskOutlookSignaturePath(dialogs); });
      notes = PanelKind::kOutlookNotes;
      break;
    case PanelKind::kEarthLinkSettings:
      result = SetUpEarthLink(mail.GetRegistry(), page, addToReplies, identity);
      notes = PanelKind::kEarthLinkNotes;
      break;
    // Any other kind is not a modify-settings kind and fails without showing a message.
    default:
      return {MailSetupEnd::kFailed, PanelKind::kNone};
  }

  // The editor goes on from what the mail program now has.
  if (editor.text &&
      (result.outcome == SetupOutcome::kDone || result.outcome == SetupOutcome::kManualOnly)) {
    *editor.edited = *editor.edited && page == *editor.text;
    *editor.text = page;
  }
  // Before this switch, the edited flag survives only when the page written is the person's own
  // text; for example, answering Yes (fresh page) clears it. kDone opens the program's own notes
  // and kManualOnly opens the other-program notes. Both failure outcomes show a message and open
  // nothing.
  switch (result.outcome) {
    case SetupOutcome::kDone:
      return {MailSetupEnd::kSucceeded, notes};
    case SetupOutcome::kManualOnly:
      return {MailSetupEnd::kManualOnly, PanelKind::kOtherProgramNotes};
    case SetupOutcome::kPageNotWritten:
      // The warning offers only Cancel, and its answer is ignored; the set-up's message follows
      // the looked-up text after a space.
      dialogs.Ask(MessageKind::kWarning, MessageButtons::kCancel,
                  texts.LookupText(kTextCannotCreate) + " " + result.message);
      return {MailSetupEnd::kFailed, PanelKind::kNone};
    case SetupOutcome::kError:
      dialogs.Error(result.message);
      return {MailSetupEnd::kFailed, PanelKind::kNone};
  }
  // Reached only for an outcome value outside the four cases handled above.
  return {MailSetupEnd::kFailed, PanelKind::kNone};
}

}  // namespace quelda

namespace quelda {

MailSetupEnd RunLinuxMailSetup(MailServices& mail, MailProgram program) {
  if (!SignatureRootAccepted(mail)) return MailSetupEnd::kDeclined;
  // There is no editor choice here. The set-up receives a signature source built from the current
  // texts, server root and account name, together with the signature settings, rather than a
  // rendered page.
  const SetupResult result = SetUpLinuxMailProgram(
      program, mail.Signature(),
      MakeSignatureSource(mail.Interface().Texts(), mail.Interface().Addresses().serverRoot,
                          mail.Account().AccountName()),
      mail.Interface().Texts());
  // A result that tests false is a failure: its message is shown as an error and the run fails.
  if (!result) {
    mail.Interface().GetDialogs().Error(result.message);
    return MailSetupEnd::kFailed;
  }
  // On success the set-up's own message is shown as information, so the person sees what was done.
  mail.Interface().GetDialogs().Ask(MessageKind::kInformation, MessageButtons::kOk, result.message);
  return MailSetupEnd::kSucceeded;
}

}  // namespace quelda

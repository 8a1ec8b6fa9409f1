/*
 * Carries out the File menu commands of the main window: new, open, reopen, save, close, templates
 * and the background picture. Each command works through the window's document controller, dialogs
 * and menu bar. Those that replace the document first pass ConfirmDiscard and then read the file.
 * Only on success do they show page one, reset the modified and Save As state, set the current
 * file and, for most of them, add it to the reopen list. Folders that are chosen are remembered in
 * the editor settings, so the next dialog starts there.
 */
#include "shell/document_commands.h"

#include <QAction>
#include <filesystem>

#include "base/codepage.h"
#include "controllers/panel_kind.h"
#include "document/card_document.h"
#include "document/object_ids.h"
#include "document/template_fill.h"
#include "editor/page_one.h"
#include "editor/picture/picture_import.h"
#include "panels/main_window_services.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "shell/command_line.h"
#include "shell/main_menu_bar.h"
#include "shell/main_window.h"
#include "text/lang.h"
#include "text/message_texts.h"

namespace quelda {

namespace {

constexpr int kTextSaveChanges = 138;
constexpr int kTextSaveHint = 1100;
constexpr int kTextOpenLaterHint = 1101;
constexpr int kTextSaveAsTitle = 154;
constexpr int kTextClearBackground = 1505;

// Filters alternate a shown name and a pattern, separated by "|"; filterIndex counts the pairs
// from 1, so in this filter 2 picks card files and 3 banner files.
constexpr const char* kOpenFilter =
    "All files (*.*)|*.*|Card files (*.ac)|*.ac|Banner-Ad files (*.ad)|*.ad|Template files "
    "(*.at)|*.at";
constexpr const char* kCardSaveFilter = "All files (*.*)|*.*|Card files (*.ac)|*.ac";
constexpr const char* kBannerSaveFilter = "All files (*.*)|*.*|Banner-Ad files (*.ad)|*.ad";
constexpr const char* kTemplateFilter = "All files (*.*)|*.*|Template files (*.at)|*.at";

// A path that is empty, missing or a folder counts as no file, which sends Save on to Save As.
bool FileExists(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(path, error);
}

// Keeps a trailing "/" on the folder that documentFolder and templateFolder remember.
std::string FolderOf(const std::string& path) {
  return std::filesystem::path(path).parent_path().string() + "/";
}

// When the path cannot be made canonical it is returned as given, so the reopen list still gets an
// entry.
std::string FullPath(const std::string& path) {
  std::error_code error;
  const std::filesystem::path full = std::filesystem::weakly_canonical(path, error);
  return error ? path : full.string();
}

// The folder a dialog starts in: the remembered one when it still exists, else the dialog's own.
std::string ExistingFolder(const std::string& remembered) {
  const std::filesystem::path folder = HostPath(remembered);
  std::error_code error;
  // An empty string lets the dialog pick its own starting folder.
  return std::filesystem::is_directory(folder, error) ? folder.string() : std::string();
}

}  // namespace

std::string DocumentCommands::DocumentFolder() const {
  return ExistingFolder(window_.EditorSettings().documentFolder);
}

// Only kOpened counts; any other OpenResult is a failure, which the callers report themselves.
bool DocumentCommands::ReadIntoDocument(const std::string& path) {
  return window_.Document().Open(path, OpenMode::kDocument) == OpenResult::kOpened;
}

void DocumentCommands::ReportOpenFailure(const std::string& path) {
  window_.Environment().dialogs->Error(window_.Texts().LookupText(kTextOpenFailed) +
                                       kMessageLineBreak + Utf8ToWindows1252(path));
}

void DocumentCommands::ReportSaveFailure(const std::string& path) {
  window_.Environment().dialogs->Error(window_.Texts().LookupText(kTextSaveFailed) +
                                       kMessageLineBreak + Utf8ToWindows1252(path));
}

// A failed save is reported here, so callers need only pass the false on.
bool DocumentCommands::SaveToFile(const std::string& path) {
  if (window_.Document().Save(path)) return true;
  ReportSaveFailure(path);
  return false;
}

// The controller's modified flag and the menu bar are set together, and the menu is also told
// whether a background picture is on the card.
void DocumentCommands::SetDocumentState(bool modified, bool saveAsEnabled) {
  CardDocument& info = window_.Info();
  window_.Document().SetModified(modified);
  window_.MenuBar().SetDocumentState(modified, saveAsEnabled,
                                     info.FindObject(object_id::kBackgroundPicture) != nullptr);
}

void DocumentCommands::SetCurrentFile(const std::string& path) {
  window_.Document().SetCurrentFile(path);
}

void DocumentCommands::AddToReopenList(const std::string& path) {
  if (path.empty()) return;
  window_.Document().AddToReopenList(path);
}

bool DocumentCommands::ConfirmDiscard() {
  // The question only answers: the document on screen stays as it is (and keeps its file name)
  // until whatever replaces it has been read, so a file that then fails to open costs nothing.
  if (!window_.Document().Modified()) return true;
  const TextTable& texts = window_.Texts();
  const std::string text = texts.LookupText(kTextSaveChanges) + kMessageLineBreak +
                           kMessageLineBreak + texts.LookupText(kTextSaveHint) + kMessageLineBreak +
                           texts.LookupText(kTextOpenLaterHint);
  switch (window_.Environment().dialogs->Ask(MessageKind::kWarning, MessageButtons::kYesNoCancel,
                                             text)) {
    case DialogAnswer::kYes: {
      // A save that failed keeps everything as it is: nothing is replaced unless it was written.
      const std::string& file = window_.Document().CurrentFile();
      // When there is no existing file, Yes opens Save As; cancelling that dialog returns false,
      // so the replacing command stops just as it does on Cancel.
      return FileExists(file) ? SaveToFile(file) : SaveAs();
    }
    case DialogAnswer::kNo:
      return true;
    // Cancel, or any other answer, stops the caller.
    default:
      return false;
  }
}

void DocumentCommands::NewDocument(int kind) {
  window_.Services().SetBannerGridRow(0);
  window_.Document().Reset();
  window_.Document().SetKind(kind);
  window_.ShowPageOne(kind);
  SetDocumentState(false, false);
  SetCurrentFile("");
  WindowPreferences& preferences = window_.Preferences();
  // The banner help is shown once: the flag is cleared before the panel opens, so later banner
  // documents skip it.
  if (kind == kBannerDocument && preferences.bannerHelpPending) {
    preferences.bannerHelpPending = false;
    window_.ShowPanel(PanelKind::kBannerHelp);
  }
}

void DocumentCommands::Open() {
  if (!ConfirmDiscard()) return;
  window_.ShowPageOne(window_.Document().Kind());
  OpenWithDialog();
  window_.Services().SetBannerGridRow(0);
}

void DocumentCommands::ShowOpenedDocument(const std::string& path) {
  window_.Document().SetKind(DocumentKindOfFile(path));
  window_.ShowPageOne(window_.Document().Kind());
  SetDocumentState(false, true);
  SetCurrentFile(path);
  SetDocumentState(false, true);
}

void DocumentCommands::OpenWithDialog() {
  FileDialogRequest request;
  request.mode = FileDialogRequest::Mode::kOpen;
  request.initialFolder = DocumentFolder();
  request.filter = kOpenFilter;
  // The kind of the current document decides the default extension and which filter is selected
  // first.
  const bool banner = window_.Document().Kind() == kBannerDocument;
  request.defaultExtension = banner ? "ad" : "ac";
  request.filterIndex = banner ? 3 : 2;
  Dialogs& dialogs = *window_.Environment().dialogs;
  const std::optional<FileDialogResult> chosen = dialogs.ChooseFile(request);
  if (!chosen) return;
  const std::string& file = chosen->path;
  // The folder is remembered even when reading the file then fails.
  window_.EditorSettings().documentFolder = FolderOf(file);
  if (!ReadIntoDocument(file)) {
    dialogs.Error(window_.Texts().LookupText(kTextOpenFailed));
    return;
  }
  window_.Services().SetBannerGridRow(0);
  ShowOpenedDocument(file);
  // The reopen list gets the canonical path, so a file is written the same way whatever path was
  // used to pick it.
  AddToReopenList(FullPath(file));
}

void DocumentCommands::ReopenFile(std::size_t slot) {
  if (slot < ReopenList::kFirstFile || slot > ReopenList::kLastFile) return;
  // The slot's text is trimmed, and a path whose file is gone is dropped silently before the save
  // question is asked.
  const std::string path(Trim(window_.Document().Reopen().Slot(slot)));
  if (!FileExists(path) || !ConfirmDiscard()) return;
  if (!ReadIntoDocument(path)) {
    window_.Environment().dialogs->Error(window_.Texts().LookupText(kTextOpenFailed));
    return;
  }
  // A reopened file is not added to the reopen list again here.
  ShowOpenedDocument(path);
}

bool DocumentCommands::Save() {
  const std::string& file = window_.Document().CurrentFile();
  if (FileExists(file)) return SaveToFile(file);
  return SaveAs();
}

bool DocumentCommands::SaveAs() {
  FileDialogRequest request;
  request.mode = FileDialogRequest::Mode::kSave;
  request.initialFolder = DocumentFolder();
  request.title = window_.Texts().LookupText(kTextSaveAsTitle);
  request.options = {
      .overwritePrompt = true, .hideReadOnly = true, .pathMustExist = true, .resizable = true};
  const bool banner = window_.Document().Kind() == kBannerDocument;
  request.defaultExtension = banner ? "ad" : "ac";
  request.filter = banner ? kBannerSaveFilter : kCardSaveFilter;
  // The save filter has two pairs, so 2 selects the card or banner pattern.
  request.filterIndex = 2;
  const std::optional<FileDialogResult> chosen = window_.Environment().dialogs->ChooseFile(request);
  if (!chosen) return false;
  const std::string& file = chosen->path;
  window_.EditorSettings().documentFolder = FolderOf(file);
  // On a failed write the current file stays as it was, though the folder has already been
  // remembered.
  if (!SaveToFile(file)) return false;
  SetCurrentFile(file);
  AddToReopenList(FullPath(file));
  return true;
}

void DocumentCommands::Close() {
  if (!ConfirmDiscard()) return;
  // After Reset, the controller's kind decides which page one is shown.
  window_.Document().Reset();
  window_.ShowPageOne(window_.Document().Kind());
  SetDocumentState(false, false);
  SetCurrentFile("");
  window_.Services().SetBannerGridRow(0);
}

void DocumentCommands::ClearBackground() {
  if (window_.Environment().dialogs->Ask(MessageKind::kInformation, MessageButtons::kOkCancel,
                                         window_.Texts().LookupText(kTextClearBackground)) !=
      DialogAnswer::kOk)
    return;
  {
    // One step that Undo takes back; the canvas and the previews follow the notices.
    DocumentController::Edit edit =
        window_.Document().BeginEdit(DocumentController::UndoStep::kNew, "Clear Background");
    // Both the background picture and its full-size copy are removed, each only when present, and
    // every removal is announced with its id.
    for (const std::int32_t id : {object_id::kBackgroundPicture, object_id::kBackgroundFullSize}) {
      if (!edit.Card().FindObject(id)) continue;
      edit.Card().RemoveObject(id);
      edit.Changed(DocumentChangeKind::kObjectRemoved, id);
    }
  }
  // A card without its background is a change to save.
  SetDocumentState(true, true);
  // The right frame is repainted at once when a page one is showing it.
  if (PageOne* page = window_.CurrentPageOne(); page && page->RightFrame())
    page->RightFrame()->update();
  // No background is left, so the background commands are turned off.
  window_.MenuBar().EnableBackgroundCommands(false);
}

void DocumentCommands::ResizeBackground() {
  CardDocument& info = window_.Info();
  // The full-size copy is used when present and the card's background picture otherwise; with
  // neither, nothing happens.
  const CardObject* object = info.FindObject(object_id::kBackgroundFullSize);
  if (!object) object = info.FindObject(object_id::kBackgroundPicture);
  if (!object || !object->picture) return;
  OpenPictureAsBackground(window_.Services(), window_.Services(), object->picture->bitmap,
                          object->text);
}

void DocumentCommands::OpenHandedFile(const std::string& path) {
  std::error_code error;
  // A relative path is made absolute against the process's current folder before it is checked and
  // read.
  const std::filesystem::path file = std::filesystem::absolute(path, error);
  if (error || !std::filesystem::is_regular_file(file, error)) {
    ReportOpenFailure(path);
    return;
  }
  // A running program may hold unsaved changes when a second start hands a card over.
  if (!ConfirmDiscard()) return;
  if (!ReadIntoDocument(file.string())) {
    ReportOpenFailure(file.string());
    return;
  }
  window_.EditorSettings().documentFolder = FolderOf(file.string());
  window_.Document().SetKind(DocumentKindOfFile(path));
  window_.ShowPageOne(window_.Document().Kind());
  SetDocumentState(false, true);
  SetCurrentFile(file.string());
  SetDocumentState(false, true);
  // The canonical form goes to the reopen list; when weakly_canonical fails it gives an empty
  // path, which AddToReopenList skips.
  AddToReopenList(std::filesystem::weakly_canonical(file, error).string());
}

void DocumentCommands::OpenHandedTemplate(const std::string& path) {
  std::error_code error;
  const std::filesystem::path file = std::filesystem::absolute(path, error);
  if (error || !std::filesystem::is_regular_file(file, error)) {
    ReportOpenFailure(path);
    return;
  }
  // ApplyTemplateFile asks about unsaved changes itself, once the file is known to exist.
  ApplyTemplateFile(file.string());
}

void DocumentCommands::OpenTemplateWithDialog() {
  FileDialogRequest request;
  request.mode = FileDialogRequest::Mode::kOpen;
  // Templates keep a folder of their own, separate from the documents' folder.
  request.initialFolder = ExistingFolder(window_.EditorSettings().templateFolder);
  request.filter = kTemplateFilter;
  request.filterIndex = 2;
  request.defaultExtension = "at";
  const std::optional<FileDialogResult> chosen = window_.Environment().dialogs->ChooseFile(request);
  if (!chosen) return;
  window_.EditorSettings().templateFolder = FolderOf(chosen->path);
  ApplyTemplateFile(chosen->path);
}

bool DocumentCommands::SaveTemplate() {
  const std::string& file = window_.Document().CurrentTemplateFile();
  if (FileExists(file)) return SaveTemplateToFile(file);
  return SaveTemplateAs();
}

bool DocumentCommands::SaveTemplateAs() {
  FileDialogRequest request;
  request.mode = FileDialogRequest::Mode::kSave;
  request.initialFolder = DocumentFolder();
  request.options = {
      .overwritePrompt = true, .hideReadOnly = true, .pathMustExist = true, .resizable = true};
  request.filter = kTemplateFilter;
  request.filterIndex = 2;
  request.defaultExtension = "at";
  const std::optional<FileDialogResult> chosen = window_.Environment().dialogs->ChooseFile(request);
  if (!chosen) return false;
  // Save Template As remembers the documents' folder, not the template folder.
  window_.EditorSettings().documentFolder = FolderOf(chosen->path);
  if (!SaveTemplateToFile(chosen->path)) return false;
  // As with SaveAs and the document file, the template file name is set only after a successful
  // write.
  window_.Document().SetCurrentTemplateFile(chosen->path);
  return true;
}

bool DocumentCommands::SaveTemplateToFile(const std::string& path) {
  if (window_.Document().SaveTemplate(path)) return true;
  ReportSaveFailure(path);
  return false;
}

bool DocumentCommands::ApplyTemplateFile(const std::string& path) {
  // A template replaces the whole design, so unsaved changes get their chance first; the
  // person's information stays either way.
  if (!ConfirmDiscard()) return false;
  // The card's shown rectangle becomes a placement of left, top, width and height; for example,
  // left 40 and right 400 give a width of 360.
  const Rect shown = window_.Services().CardPlacement();
  const CardPlacement placement{shown.left, shown.top, shown.right - shown.left,
                                shown.bottom - shown.top};
  // The design is read on its own and given to the card only when the whole file read.
  if (window_.Document().ApplyTemplate(path, placement) != OpenResult::kOpened) {
    ReportOpenFailure(path);
    return false;
  }
  PageOne* page = window_.CurrentPageOne();
  // When page one is already showing at level 1, only its right frame is repainted; otherwise the
  // document becomes a card and page one is shown for it.
  if (page && page->RightFrame() && window_.PageLevel() == 1) {
    page->RightFrame()->update();
  } else {
    window_.Document().SetKind(kCardDocument);
    window_.ShowPageOne(kCardDocument);
  }
  // The card now differs from any file it came from: Save and Export follow.
  SetDocumentState(true, true);
  return true;
}

}  // namespace quelda

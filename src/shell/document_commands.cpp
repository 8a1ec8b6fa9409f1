// The document commands of the File and Banner Ad menus: new, open, reopen, save, save as,
// close, and clearing or resizing the background picture.
#include <QAction>
#include <filesystem>

#include "base/codepage.h"
#include "document/card_document.h"
#include "document/object_ids.h"
#include "editor/page_one.h"
#include "editor/picture/picture_import.h"
#include "online/popup_host.h"
#include "panels/message_texts.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "shell/command_line.h"
#include "shell/main_window.h"
#include "shell/main_window_panels.h"
#include "text/lang.h"

namespace quelda {

namespace {

constexpr int kTextSaveChanges = 138;
constexpr int kTextSaveHint = 1100;
constexpr int kTextOpenLaterHint = 1101;
constexpr int kTextSaveAsTitle = 154;
constexpr int kTextClearBackground = 1505;

constexpr const char* kOpenFilter =
    "All files (*.*)|*.*|Card files (*.ac)|*.ac|Banner-Ad files (*.ad)|*.ad|Template files "
    "(*.at)|*.at";
constexpr const char* kCardSaveFilter = "All files (*.*)|*.*|Card files (*.ac)|*.ac";
constexpr const char* kBannerSaveFilter = "All files (*.*)|*.*|Banner-Ad files (*.ad)|*.ad";

bool FileExists(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(path, error);
}

std::string FolderOf(const std::string& path) {
  return std::filesystem::path(path).parent_path().string() + "/";
}

std::string FullPath(const std::string& path) {
  std::error_code error;
  const std::filesystem::path full = std::filesystem::weakly_canonical(path, error);
  return error ? path : full.string();
}

}  // namespace

std::string TForm1::DocumentFolder() const {
  const std::filesystem::path folder = HostPath(preferences_.documentFolder);
  std::error_code error;
  return std::filesystem::is_directory(folder, error) ? folder.string() : std::string();
}

bool TForm1::ReadIntoDocument(const std::string& path, bool templateMode) {
  return document_->Open(path, templateMode ? OpenMode::kTemplate : OpenMode::kDocument) ==
         OpenResult::kOpened;
}

void TForm1::ReportOpenFailure(const std::string& path) {
  env_.dialogs->Error(texts_->LookupText(kTextOpenFailed) + kMessageLineBreak +
                      Utf8ToWindows1252(path));
}

void TForm1::ReportSaveFailure(const std::string& path) {
  env_.dialogs->Error(texts_->LookupText(kTextSaveFailed) + kMessageLineBreak +
                      Utf8ToWindows1252(path));
}

bool TForm1::SaveToFile(const std::string& path) {
  if (document_->Save(path)) return true;
  ReportSaveFailure(path);
  return false;
}

bool TForm1::ConfirmDiscard() {
  if (!document_->Modified()) return true;
  const std::string text = texts_->LookupText(kTextSaveChanges) + kMessageLineBreak +
                           kMessageLineBreak + texts_->LookupText(kTextSaveHint) +
                           kMessageLineBreak + texts_->LookupText(kTextOpenLaterHint);
  switch (env_.dialogs->Ask(MessageKind::kWarning, MessageButtons::kYesNoCancel, text)) {
    case DialogAnswer::kYes: {
      // A save that failed keeps the document: nothing is discarded unless it was written.
      const bool saved = FileExists(document_->CurrentFile()) ? SaveToFile(document_->CurrentFile())
                                                              : SaveDocumentAs();
      if (saved) {
        document_->Reset();
        SetCurrentFile("");
      }
      return saved;
    }
    case DialogAnswer::kNo:
      document_->Reset();
      return true;
    default:
      return false;
  }
}

void TForm1::NewDocument(int kind) {
  bannerGridRow_ = 0;
  document_->Reset();
  document_->SetKind(kind);
  ShowPageOne(kind);
  SetDocumentState(false, false);
  SetCurrentFile("");
  if (kind == kBannerDocument && bannerHelpPending_) {
    bannerHelpPending_ = false;
    ShowPanel(panel_kind::kBannerHelp);
  }
}

void TForm1::OpenWithDialog() {
  FileDialogRequest request;
  request.mode = FileDialogRequest::Mode::kOpen;
  request.initialFolder = DocumentFolder();
  request.filter = kOpenFilter;
  const bool banner = document_->Kind() == kBannerDocument;
  request.defaultExtension = banner ? "ad" : "ac";
  request.filterIndex = banner ? 3 : 2;
  const std::optional<FileDialogResult> chosen = env_.dialogs->ChooseFile(request);
  if (!chosen) return;
  const std::string& file = chosen->path;
  preferences_.documentFolder = FolderOf(file);
  if (!ReadIntoDocument(file, false)) {
    env_.dialogs->Error(texts_->LookupText(kTextOpenFailed));
    return;
  }
  bannerGridRow_ = 0;
  document_->SetKind(DocumentKindOfFile(file));
  ShowPageOne(document_->Kind());
  SetDocumentState(false, true);
  SetCurrentFile(file);
  SetDocumentState(false, true);
  AddToReopenList(FullPath(file));
}

void TForm1::ReopenFile(std::size_t slot) {
  if (slot < ReopenList::kFirstFile || slot > ReopenList::kLastFile) return;
  const std::string path(Trim(document_->Reopen().Slot(slot)));
  if (!FileExists(path) || !ConfirmDiscard()) return;
  if (!ReadIntoDocument(path, false)) {
    env_.dialogs->Error(texts_->LookupText(kTextOpenFailed));
    return;
  }
  document_->SetKind(DocumentKindOfFile(path));
  ShowPageOne(document_->Kind());
  SetDocumentState(false, true);
  SetCurrentFile(path);
  SetDocumentState(false, true);
}

bool TForm1::SaveDocument() {
  if (FileExists(document_->CurrentFile())) return SaveToFile(document_->CurrentFile());
  return SaveDocumentAs();
}

bool TForm1::SaveDocumentAs() {
  FileDialogRequest request;
  request.mode = FileDialogRequest::Mode::kSave;
  request.initialFolder = DocumentFolder();
  request.title = texts_->LookupText(kTextSaveAsTitle);
  request.options = {
      .overwritePrompt = true, .hideReadOnly = true, .pathMustExist = true, .resizable = true};
  const bool banner = document_->Kind() == kBannerDocument;
  request.defaultExtension = banner ? "ad" : "ac";
  request.filter = banner ? kBannerSaveFilter : kCardSaveFilter;
  request.filterIndex = 2;
  const std::optional<FileDialogResult> chosen = env_.dialogs->ChooseFile(request);
  if (!chosen) return false;
  const std::string& file = chosen->path;
  preferences_.documentFolder = FolderOf(file);
  if (!SaveToFile(file)) return false;
  SetCurrentFile(file);
  AddToReopenList(FullPath(file));
  return true;
}

void TForm1::CloseDocument() {
  if (!ConfirmDiscard()) return;
  document_->Reset();
  ShowPageOne(document_->Kind());
  SetDocumentState(false, false);
  SetCurrentFile("");
  bannerGridRow_ = 0;
}

void TForm1::ClearBackground() {
  if (env_.dialogs->Ask(MessageKind::kInformation, MessageButtons::kOkCancel,
                        texts_->LookupText(kTextClearBackground)) != DialogAnswer::kOk)
    return;
  info_->RemoveObject(object_id::kBackgroundPicture);
  info_->RemoveObject(object_id::kBackgroundFullSize);
  if (page1_ && page1_->RightFrame()) page1_->RightFrame()->update();
  for (QAction* item : {menus_.backgroundClear, menus_.backgroundResize, menus_.newBackground})
    item->setEnabled(false);
}

void TForm1::ResizeBackground() {
  const CardObject* object = info_->FindObject(object_id::kBackgroundFullSize);
  if (!object) object = info_->FindObject(object_id::kBackgroundPicture);
  if (!object || !object->picture) return;
  OpenPictureAsBackground(*this, object->picture->bitmap, object->text);
}

}  // namespace quelda

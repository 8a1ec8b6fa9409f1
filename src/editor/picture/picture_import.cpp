#include "editor/picture/picture_import.h"

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <filesystem>

#include "base/codepage.h"
#include "codecs/gif_encoder.h"
#include "codecs/image_file_type.h"
#include "controllers/panel_kind.h"
#include "document/card_document.h"
#include "document/card_export.h"
#include "editor/picture/insert_panel_state.h"
#include "imaging/qt/qimage_conversion.h"
#include "panels/main_window_services.h"
#include "platform/dialogs.h"
#include "platform/file_io.h"
#include "platform/paths.h"
#include "platform/picture_file_reader.h"
#include "text/lang.h"

namespace quelda {

namespace {

constexpr int kTextOpenFailed = 137;
constexpr int kTextExportTitle = 156;
constexpr int kTextExportFailed = 1546;

constexpr const char* kPictureFilter =
    "All (*.bmp,*.gif,*.jpg,*.jpeg,*.png,*.svg,*.webp,*.ico,*.emf,*.wmf)|"
    "*.bmp;*.gif;*.jpg;*.jpeg;*.png;*.svg;*.webp;*.ico;*.emf;*.wmf|"
    "Bitmaps (*.bmp)|*.bmp|GIF Image Files (*.gif)|*.gif|"
    "JPEG Image Files (*.jpg,*.jpeg)|*.jpg;*.jpeg|PNG Image Files (*.png)|*.png|"
    "SVG Drawings (*.svg)|*.svg|WebP Image Files (*.webp)|*.webp|Icons (*.ico)|*.ico|"
    "Enhanced Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf";

constexpr const char* kExportFilter =
    "All (*.bmp,*.gif,*.jpg,*.jpeg,*.png)|*.bmp;*.gif;*.jpg;*.jpeg;*.png|"
    "Bitmaps (*.bmp)|*.bmp|GIF Image Files (*.gif)|*.gif|"
    "JPEG Image Files (*.jpg,*.jpeg)|*.jpg;*.jpeg|PNG Image Files (*.png)|*.png";
constexpr int kExportJpegFilter = 4;
// The extension each export filter writes, by filter index; "All" writes the default, JPEG.
constexpr const char* kExportExtensions[] = {"", "jpg", "bmp", "gif", "jpg", "png"};

constexpr const char* kScreenImageName = "Screen1.gif";
constexpr const char* kScreenImageFolder = "\\My Documents";

// The host folder of a program path when it exists, else empty (the dialog's own choice).
std::string ExistingFolder(const std::string& programPath) {
  const std::filesystem::path folder = HostPath(programPath);
  std::error_code error;
  return std::filesystem::is_directory(folder, error) ? folder.string() : std::string();
}

std::string FolderOf(const std::string& path) {
  return std::filesystem::path(path).parent_path().string() + "/";
}

// A chosen export name keeps an extension the export writes; any other name gets the chosen
// filter's, so the file written is always of the type its name says.
std::string WithExportExtension(const std::string& path, int filterIndex) {
  if (IsExportType(ImageFileTypeOf(path))) return path;
  const bool known = filterIndex >= 1 && filterIndex <= 5;
  return path + "." + kExportExtensions[known ? filterIndex : kExportJpegFilter];
}

void ShowOpenError(InterfaceContext& ui) {
  ui.GetDialogs().Message(
      {MessageKind::kWarning, MessageButtons::kCancel, ui.Texts().LookupText(kTextOpenFailed), {}});
}

}  // namespace

bool ImportPicture(DocumentAccess& document, InterfaceContext& ui, PanelHost& panels) {
  FileDialogRequest request;
  request.mode = FileDialogRequest::Mode::kOpen;
  request.filter = kPictureFilter;
  request.initialFolder = ExistingFolder(document.Preferences().pictureFolder);
  request.options = {.hideReadOnly = true, .fileMustExist = true, .resizable = true};
  const std::optional<FileDialogResult> chosen = ui.GetDialogs().ChooseFile(request);
  if (!chosen) return false;
  document.Preferences().pictureFolder = FolderOf(chosen->path);
  return LoadPictureFile(document, ui, panels, chosen->path);
}

bool LoadPictureFile(DocumentAccess& document, InterfaceContext& ui, PanelHost& panels,
                     const std::string& path) {
  const CardDocument& info = document.Info();
  document.PictureSource() = Bitmap();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Transparent parts (PNG, SVG, WebP) are laid over the card's colour rather than turned into a
  // transparent key colour: partly transparent edges of a drawn logo then blend as drawn, rescaling
  // makes no fringes of a key colour, and the bottom-left pixel, which becomes the picture's
  // transparent colour, is the card colour, so a picture made transparent later still shows
  // the background through its formerly transparent parts.
  PictureReadResult read = ReadPictureFile(path, info.GetBackgroundColour());
  QApplication::restoreOverrideCursor();
  // The objects made from the picture carry its name as the card stores texts.
  document.Document().Reopen().SetSlot(0, Utf8ToWindows1252(path));
  if (!read || read.bitmap->Empty()) {
    ShowOpenError(ui);
    return false;
  }
  document.PictureSource() = std::move(*read.bitmap);
  const bool fits = FitsCard(document.PictureSource(), info.CardWidth(), info.CardHeight());
  panels.ShowPanel(fits ? PanelKind::kFittingPicture : PanelKind::kLargePicture);
  return true;
}

void OpenPictureAsBackground(DocumentAccess& document, PanelHost& panels, const Bitmap& picture,
                             const std::string& fileName) {
  if (picture.Empty()) return;
  document.PictureSource() = picture;
  document.Document().Reopen().SetSlot(0, fileName);
  panels.ShowPanel(PanelKind::kResizeBackground);
}

bool ExportCard(DocumentAccess& document, InterfaceContext& ui) {
  FileDialogRequest request;
  request.mode = FileDialogRequest::Mode::kSave;
  request.title = ui.Texts().LookupText(kTextExportTitle);
  request.filter = kExportFilter;
  request.filterIndex = kExportJpegFilter;
  request.defaultExtension = "jpg";
  request.initialFolder = ExistingFolder(document.Preferences().documentFolder);
  // The card's own name, without its extension, is the name proposed.
  request.fileName = std::filesystem::path(document.Document().CurrentFile()).stem().string();
  request.options = {
      .overwritePrompt = true, .hideReadOnly = true, .pathMustExist = true, .resizable = true};
  const std::optional<FileDialogResult> chosen = ui.GetDialogs().ChooseFile(request);
  if (!chosen) return false;
  document.Preferences().documentFolder = FolderOf(chosen->path);
  const std::string path = WithExportExtension(chosen->path, chosen->filterIndex);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool written = RenderCardToFile(document.CardForDrawing(), path);
  QApplication::restoreOverrideCursor();
  if (!written)
    ui.GetDialogs().Error(ui.Texts().LookupText(kTextExportFailed) + " " + Utf8ToWindows1252(path));
  return written;
}

bool SaveScreenImage(InterfaceContext& ui, QWidget& area) {
  FileDialogRequest request;
  request.mode = FileDialogRequest::Mode::kSave;
  request.defaultExtension = "gif";
  request.fileName = kScreenImageName;
  request.initialFolder = ExistingFolder(kScreenImageFolder);
  request.options = {.overwritePrompt = true, .hideReadOnly = true, .resizable = true};
  const std::optional<FileDialogResult> chosen = ui.GetDialogs().ChooseFile(request);
  if (!chosen) return false;
  const std::vector<std::uint8_t> gif = EncodeGif(ToBitmap(area.grab().toImage()));
  if (!gif.empty() && WriteFileReplacing(chosen->path, gif)) return true;
  ui.GetDialogs().Error(ui.Texts().LookupText(kTextExportFailed) + " " +
                        Utf8ToWindows1252(chosen->path));
  return false;
}

}  // namespace quelda

// The commands that live only in the menu: stay on top, hints, the view pair, snap, units, new
// account, the browser commands and the development menu.
#include <QAction>
#include <QImage>
#include <QLabel>
#include <QStatusBar>
#include <charconv>
#include <cstdlib>
#include <filesystem>

#include "base/codepage.h"
#include "codecs/gif_encoder.h"
#include "document/card_document.h"
#include "document/object_ids.h"
#include "editor/canvas/card_canvas.h"
#include "editor/page_one.h"
#include "editor/picture/picture_import.h"
#include "imaging/qt/qimage_conversion.h"
#include "panels/message_texts.h"
#include "platform/dialogs.h"
#include "platform/file_io.h"
#include "platform/paths.h"
#include "platform/shell.h"
#include "shell/main_window.h"
#include "shell/online_wiring.h"
#include "text/credential.h"
#include "text/lang.h"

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
  const std::string_view trimmed = Trim(text);
  int value = 0;
  const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
  if (trimmed.empty() || error != std::errc() || end != trimmed.data() + trimmed.size())
    return std::nullopt;
  return value;
}

}  // namespace

void TForm1::NewBlankClick() {
  if (ConfirmDiscard()) NewDocument(kCardDocument);
}

void TForm1::NewBannerClick() {
  if (ConfirmDiscard()) NewDocument(kBannerDocument);
}

void TForm1::OpenClick() {
  if (!ConfirmDiscard()) return;
  ShowPageOne(DocumentKind());
  OpenWithDialog();
  bannerGridRow_ = 0;
}

void TForm1::StayOnTopClick() {
  stayOnTop_ = menus_.stayOnTop->isChecked();
  const bool wasVisible = isVisible();
  setWindowFlag(Qt::WindowStaysOnTopHint, stayOnTop_);
  // Changing the flag hides a shown window; it comes back where it was, without activation.
  if (wasVisible) {
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    show();
    setAttribute(Qt::WA_ShowWithoutActivating, false);
  }
}

void TForm1::ShowHintsClick() {
  showHints_ = menus_.showHints->isChecked();
  if (TFrame3* canvas = FindCanvas(*this)) canvas->UpdateHintPanel();
}

void TForm1::ViewPairClick(QAction* clicked) {
  if (viewToggleGuard_) return;
  viewToggleGuard_ = true;
  QAction* other =
      clicked == menus_.positionCoordinates ? menus_.colourBlend : menus_.positionCoordinates;
  other->setChecked(!clicked->isChecked());
  statusBar()->clearMessage();
  statusPanel_->clear();
  viewToggleGuard_ = false;
}

void TForm1::SnapClick() {
  const std::optional<std::string> answer =
      env_.dialogs->InputBox({texts_->LookupText(kTextSnap), texts_->LookupText(kTextSpace),
                              std::to_string(preferences_.snapSpacing)});
  if (!answer) return;
  const std::optional<int> spacing = WholeNumber(*answer);
  if (spacing && *spacing >= kMinimumSnap && *spacing <= kMaximumSnap)
    preferences_.snapSpacing = *spacing;
}

void TForm1::SetUnits(int units) {
  info_->SetUnits(static_cast<Units>(units));
  printSettings_.millimetres = info_->UsesMillimetres();
  info_->SetObject(object_id::kCardGeometry, info_->DefaultCardGeometry());
  if (page1_ && page1_->RightFrame()) page1_->RightFrame()->update();
  settings_->WriteUnits(units);
  menus_.inches->setChecked(!info_->UsesMillimetres());
  menus_.millimetres->setChecked(info_->UsesMillimetres());
}

void TForm1::NewAccountClick() {
  if (session_->Name().size() >= kMinimumAccountName) return;
  if (pageLevel_ == 2) LeavePageTwo();
  ResetAccountState();
  EnterPageTwo();
  preferences_.navigation.page = kAccountPage;
  if (online_) online_->StartNewAccountForm();
  RefreshNavigation();
}

void TForm1::TestInBrowserClick() {
  env_.shell->Open(addresses_.serverRoot + "?card=" + session_->NormalisedName() +
                   "&refresh=" + std::to_string(std::rand() % kRandomLimit));
}

void TForm1::ShowPersonalPageClick() {
  env_.shell->Open(addresses_.serverRoot + "?info=" + session_->NormalisedName());
}

void TForm1::OpenServerRoot() { env_.shell->Open(addresses_.serverRoot); }

void TForm1::OpenWebSite() { env_.shell->Open(addresses_.webSiteRoot); }

void TForm1::TextSizeClick(int size) {
  menus_.textSmall->setChecked(size == kSmallTextSize);
  menus_.textMedium->setChecked(size == kMediumTextSize);
  menus_.textLarge->setChecked(size == kLargeTextSize);
  ChangeTextSize(size);
}

void TForm1::ShowTextIdsClick() {
  texts_->SetShowIds(menus_.showTextIds->isChecked());
  // The frames are rebuilt with the new texts; the menu keeps its captions.
  ChangeTextSize(textSize_);
}

void TForm1::ExportTextsClick() {
  FileDialogRequest request;
  request.mode = FileDialogRequest::Mode::kSave;
  request.defaultExtension = "txt";
  request.fileName = kTextsFileName;
  request.initialFolder = HostPath(kTextsFolder).string();
  request.options = {.overwritePrompt = true, .hideReadOnly = false, .resizable = true};
  const std::optional<FileDialogResult> chosen = env_.dialogs->ChooseFile(request);
  if (!chosen) return;
  if (!texts_->SaveTexts(chosen->path)) ReportSaveFailure(chosen->path);
}

void TForm1::ImportTextsClick() {
  FileDialogRequest request;
  request.mode = FileDialogRequest::Mode::kOpen;
  request.defaultExtension = "txt";
  request.fileName = kTextsFileName;
  request.initialFolder = HostPath(kTextsFolder).string();
  request.options = {.overwritePrompt = true, .hideReadOnly = false, .resizable = true};
  if (const std::optional<FileDialogResult> chosen = env_.dialogs->ChooseFile(request)) {
    if (!texts_->LoadTexts(chosen->path)) env_.dialogs->Error(texts_->LookupText(kTextOpenFailed));
  }
  ChangeTextSize(textSize_);
}

void TForm1::SaveScreenImageClick() { SaveScreenImage(*this, *centralWidget()); }

}  // namespace quelda

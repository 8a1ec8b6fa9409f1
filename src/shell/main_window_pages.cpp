// Page levels, text size, the window title, the account state and closing.
#include <QSplitter>
#include <QVBoxLayout>
#include <filesystem>

#include "base/codepage.h"
#include "document/card_document.h"
#include "document/stored_preferences.h"
#include "editor/navigation_panel.h"
#include "editor/page_one.h"
#include "editor/page_two.h"
#include "mailsetup/signature_locations.h"
#include "online/panel_kinds.h"
#include "online/popup_host.h"
#include "panels/colour_strip.h"
#include "print/print_settings_registry.h"
#include "shell/main_window.h"
#include "text/credential.h"
#include "text/lang.h"

namespace quelda {

namespace {

constexpr int kTextBannerTitle = 3000;
constexpr int kTextFile = 429;
constexpr int kTextAccount = 430;

std::string NameWithoutFolderAndExtension(const std::string& path) {
  return std::filesystem::path(path).stem().string();
}

}  // namespace

void TForm1::SetCurrentFile(const std::string& path) { document_->SetCurrentFile(path); }

void TForm1::UpdateTitle() {
  std::string title = Windows1252ToUtf8(
      texts_->LookupText(DocumentKind() == kBannerDocument ? kTextBannerTitle : 0));
  const std::string file(Trim(document_ ? document_->CurrentFile() : std::string()));
  if (!file.empty())
    title += " - " + Windows1252ToUtf8(texts_->LookupText(kTextFile)) + " " +
             NameWithoutFolderAndExtension(file);
  if (session_ && !session_->NormalisedName().empty())
    title += " - " + Windows1252ToUtf8(texts_->LookupText(kTextAccount)) + " " +
             Windows1252ToUtf8(session_->Name());
  setWindowTitle(QString::fromUtf8(title.c_str()));
}

void TForm1::ShowPageOne(int kind) {
  DisposePageTwo();
  pageLevel_ = 1;
  if (page1_) {
    rememberedPage_ = preferences_.navigation.page;
    page1_->DisposeFrames();
  } else {
    page1_ = new TPage1(*this, env_.frames, pageArea_);
    pageArea_->layout()->addWidget(page1_);
  }
  page1_->SetDocumentKind(kind);
  page1_->BuildPageOne(1);
  page1_->show();
  ColourStrips();
  if (navigation_) navigation_->BuildNavigationPanel(0);
}

void TForm1::EnterPageTwo() {
  if (pageLevel_ == 2) return;
  DisposePageOne();
  pageLevel_ = 2;
  page2_ = new TPage2(*this, env_.frames, pageArea_);
  pageArea_->layout()->addWidget(page2_);
  page2_->BuildPageTwo();
  page2_->show();
}

void TForm1::LeavePageTwo() {
  DisposePageTwo();
  pageLevel_ = 1;
  if (!page1_) {
    page1_ = new TPage1(*this, env_.frames, pageArea_);
    pageArea_->layout()->addWidget(page1_);
    page1_->SetDocumentKind(DocumentKind());
    page1_->BuildPageOne(1);
    page1_->show();
  }
}

void TForm1::ChangeTextSize(int size) {
  if (size != textSize_) {
    QFont windowFont = font();
    windowFont.setPointSize(size);
    setFont(windowFont);
    textSize_ = size;
    if (info_) {
      preferences_.interfaceFont.face =
          Utf8ToWindows1252(windowFont.family().toUtf8().toStdString());
      preferences_.interfaceFont.SetSize(size);
    }
  }
  if (page1_) {
    ColourStrips();
    const int level = pageLevel_;
    DisposePageOne();
    page1_ = new TPage1(*this, env_.frames, pageArea_);
    pageArea_->layout()->addWidget(page1_);
    page1_->SetDocumentKind(DocumentKind());
    page1_->BuildPageOne(level);
    page1_->show();
  }
  if (navigation_) BuildNavigation();
  if (page2_) {
    DisposePageTwo();
    page2_ = new TPage2(*this, env_.frames, pageArea_);
    pageArea_->layout()->addWidget(page2_);
    page2_->BuildPageTwo();
    page2_->show();
    RefreshNavigation();
  }
  ColourStrips();
  settings_->WriteTextSize(size);
}

void TForm1::WriteColourSettings() {
  settings_->WriteWindowColours(StoredColoursOf(preferences_.windowColours));
}

void TForm1::ResetAccountState() {
  session_->Reset();
  SetSignedInMenus(false);
  info_->SetDeployOptions(DeployOptions{});
  deploy_.Reset();
  printSettings_.millimetres = info_->UsesMillimetres();
  // The signature starts again from the stored card-or-icon choice, and where the e-mail
  // programs keep their signatures is looked up afresh.
  signature_ = SignatureSettings();
  signature_.ShowCard = settings_->ReadShowCard();
  if (env_.registry) DiscoverSignatureLocations(*env_.registry, signature_);
}

void TForm1::SignOut() {
  ResetAccountState();
  HidePopup();
  if (page2_) {
    LeavePageTwo();
    RefreshNavigation();
  }
}

void TForm1::SaveWindowSettings() {
  if (!settings_) return;
  std::array<std::string, kReopenSlots> files;
  for (std::size_t i = 0; i < files.size(); ++i)
    files[i] = document_->Reopen().Slot(ReopenList::kFirstFile + i);
  settings_->WriteWindowSettings(showHints_, files, !bannerHelpPending_, sponsorClicked_);
}

bool TForm1::RunClosingSteps() {
  // Cancel, or a save that failed, keeps the window open.
  if (!ConfirmDiscard()) return false;
  if (installed_) return true;
  if (popup_ && popup_->HasPanel(panel_kind::kInstallOffer)) {
    ShowPanel(panel_kind::kInstallOffer);
    return false;
  }
  return true;
}

void TForm1::ExitClick() {
  // Exit ends the program without closing the window, so it keeps the print settings itself.
  if (env_.registry) WritePrintSettings(*env_.registry, printSettings_);
  if (!RunClosingSteps()) return;
  closeConfirmed_ = true;
  TerminateProgram();
}

}  // namespace quelda

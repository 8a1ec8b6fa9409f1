// Page one and page two: switching between them, rebuilding them in a new text size, and the
// window title that follows the document and the account.
#include <QSplitter>
#include <QVBoxLayout>
#include <filesystem>

#include "base/codepage.h"
#include "document/card_document.h"
#include "editor/navigation_panel.h"
#include "editor/page_one.h"
#include "editor/page_two.h"
#include "panels/colour_strip.h"
#include "shell/main_menu_bar.h"
#include "shell/main_window.h"
#include "shell/window_services.h"
#include "text/lang.h"

namespace quelda {

namespace {

// Text 3000 replaces text 0 as the title's first part when the document is a banner.
constexpr int kTextBannerTitle = 3000;
constexpr int kTextFile = 429;
constexpr int kTextAccount = 430;

// Only the stem is kept: "cards/party.card" gives "party", and "cards/a.b.card" gives "a.b".
std::string NameWithoutFolderAndExtension(const std::string& path) {
  return std::filesystem::path(path).stem().string();
}

}  // namespace

// The title starts with the product or banner text. When the trimmed current file is not empty, "
// - ", the file label and the file's stem are added. When the session's normalised name is not
// empty, " - ", the account label and the session's Name() are added. Each text-table string is
// converted from Windows-1252 to UTF-8 before joining.
void MainWindow::UpdateTitle() {
  std::string title = Windows1252ToUtf8(
      texts_->LookupText(document_->Kind() == kBannerDocument ? kTextBannerTitle : 0));
  const std::string file(Trim(document_ ? document_->CurrentFile() : std::string()));
  if (!file.empty())
    title += " - " + Windows1252ToUtf8(texts_->LookupText(kTextFile)) + " " +
             NameWithoutFolderAndExtension(file);
  if (session_ && !session_->NormalisedName().empty())
    title += " - " + Windows1252ToUtf8(texts_->LookupText(kTextAccount)) + " " +
             Windows1252ToUtf8(session_->Name());
  setWindowTitle(QString::fromUtf8(title.c_str()));
}

void MainWindow::BuildPageOne(int kind, int level) {
  pageOne_ = new PageOne(Services(), env_.frames, pageArea_);
  pageArea_->layout()->addWidget(pageOne_);
  pageOne_->SetDocumentKind(kind);
  pageOne_->BuildPageOne(level);
  pageOne_->show();
}

void MainWindow::BuildPageTwo() {
  pageTwo_ = new PageTwo(Services(), env_.frames, pageArea_);
  pageArea_->layout()->addWidget(pageTwo_);
  pageTwo_->BuildPageTwo();
  pageTwo_->show();
}

void MainWindow::DisposePageOne() {
  if (!pageOne_) return;
  // The navigation page is kept before page one goes, so a later rebuild can return to it. Without
  // info_ the previous remembered page stays.
  rememberedPage_ = info_ ? editorPreferences_.navigation.page : rememberedPage_;
  delete pageOne_;
  pageOne_ = nullptr;
}

void MainWindow::DisposePageTwo() {
  delete pageTwo_;
  pageTwo_ = nullptr;
}

// Page two is always removed first. An existing page one is reused: its frames are disposed and
// rebuilt at level 1. A new page one is built only when none exists. Both paths then recolour the
// strips and rebuild the navigation panel at 0.
void MainWindow::ShowPageOne(int kind) {
  DisposePageTwo();
  menuBar_->ShowDocumentKind(kind, edition_);
  pageLevel_ = 1;
  if (pageOne_) {
    rememberedPage_ = editorPreferences_.navigation.page;
    pageOne_->DisposeFrames();
    pageOne_->SetDocumentKind(kind);
    pageOne_->BuildPageOne(1);
    pageOne_->show();
  } else {
    BuildPageOne(kind, 1);
  }
  ColourStrips();
  if (navigation_) navigation_->BuildNavigationPanel(0);
}

void MainWindow::EnterPageTwo() {
  // A second call while page two shows would otherwise delete page one again and build a second
  // page two.
  if (pageLevel_ == 2) return;
  DisposePageOne();
  pageLevel_ = 2;
  BuildPageTwo();
}

void MainWindow::LeavePageTwo() {
  DisposePageTwo();
  pageLevel_ = 1;
  // EnterPageTwo disposed page one, so it is built again from the document's kind.
  if (!pageOne_) BuildPageOne(document_->Kind(), 1);
}

void MainWindow::UseTextSize(int size) {
  QFont windowFont = font();
  windowFont.setPointSize(size);
  setFont(windowFont);
  textSize_ = size;
}

// The font and the stored preferences change only when the size differs. The pages are rebuilt in
// every case, so passing the current size refreshes their texts.
void MainWindow::ChangeTextSize(int size) {
  if (size != textSize_) {
    UseTextSize(size);
    if (info_) {
      editorPreferences_.interfaceFont.face =
          Utf8ToWindows1252(font().family().toUtf8().toStdString());
      editorPreferences_.interfaceFont.SetSize(size);
    }
  }
  if (pageOne_) {
    ColourStrips();
    // The level is read before disposal so that page one comes back at the level it showed.
    const int level = pageLevel_;
    DisposePageOne();
    BuildPageOne(document_->Kind(), level);
  }
  if (navigation_) BuildNavigation();
  if (pageTwo_) {
    DisposePageTwo();
    BuildPageTwo();
    RefreshNavigation();
  }
  ColourStrips();
  // The size is written to the settings even when it did not change.
  settings_->WriteTextSize(size);
}

}  // namespace quelda

// The help windows: the graphics help, the introduction and the tutorials step through their
// pages with pictures of the program's own windows, and About shows the version and the licences.
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>

#include "controllers/panel_kind.h"
#include "online/help_pages.h"
#include "online/help_panels.h"
#include "qt_support/main_window_fixture.h"
#include "shell/main_menus.h"

namespace quelda {
namespace {

class HelpWindowsTest : public MainWindowTest {
 protected:
  HelpPagesPanel* Pages() { return dynamic_cast<HelpPagesPanel*>(popup_->CurrentPanel()); }
};

struct HelpMenuCase {
  const char* item;
  QAction* MainMenus::*action;
  PanelKind kind;
  const char* caption;
  const char* firstTitle;
};

// Every Help menu item that opens a window opens one with its caption, on its first page.
TEST_F(HelpWindowsTest, EachHelpItemOpensItsCaptionedWindowOnItsFirstPage) {
  const HelpMenuCase cases[] = {
      {"introduction", &MainMenus::introduction, PanelKind::kIntroduction, "Help -- Introduction",
       "Welcome to Zindral."},
      {"graphics", &MainMenus::graphicsMenu, PanelKind::kGraphicsMenu, "Help -- Graphics Menu",
       "The card editor"},
      {"design tutorial", &MainMenus::tutorialDesign, PanelKind::kTutorialDesign, "Tutorial",
       "Step 1 of 12"},
      {"e-mail tutorial", &MainMenus::tutorialEmail, PanelKind::kTutorialEmail, "Tutorial",
       "Step 1 of 10"},
  };
  Start();
  for (const HelpMenuCase& c : cases) {
    SCOPED_TRACE(c.item);
    (form_->Menus().*c.action)->trigger();
    ASSERT_TRUE(popup_->isVisible());
    EXPECT_EQ(popup_->windowTitle(), QString::fromUtf8(c.caption));
    HelpPagesPanel* pages = Pages();
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->Kind(), c.kind);
    EXPECT_EQ(pages->PageIndex(), 0);
    EXPECT_EQ(pages->Title().text(), QString::fromUtf8(c.firstTitle));
    EXPECT_FALSE(pages->Text().text().isEmpty());
    EXPECT_TRUE(pages->BackButton().IsDimmed());
    EXPECT_FALSE(pages->NextButton().IsDimmed());
  }
}

// The kinds that other windows open (the tutorial after installing, the e-mail tutorial of
// Step 1) show the same tutorials.
TEST_F(HelpWindowsTest, TheOtherTutorialKindsShowTheSameSteps) {
  Start();
  for (auto [kind, same] : {std::pair{PanelKind::kIntroTutorial, PanelKind::kTutorialDesign},
                            std::pair{PanelKind::kTutorialEmailAgain, PanelKind::kTutorialEmail}}) {
    popup_->ShowPanel(kind);
    ASSERT_NE(Pages(), nullptr);
    EXPECT_EQ(popup_->windowTitle(), QStringLiteral("Tutorial"));
    const QString first = Pages()->Text().text();
    const int count = Pages()->PageCount();
    popup_->ShowPanel(same);
    ASSERT_NE(Pages(), nullptr);
    EXPECT_EQ(Pages()->Text().text(), first);
    EXPECT_EQ(Pages()->PageCount(), count);
  }
}

// Next walks to the last page and stops there, Back walks to the first and stops there; each
// page has its own title and text, and the position line follows.
TEST_F(HelpWindowsTest, StepsGoForwardAndBackAndStopAtTheEnds) {
  Start();
  for (PanelKind kind : {PanelKind::kIntroduction, PanelKind::kGraphicsMenu,
                         PanelKind::kTutorialDesign, PanelKind::kTutorialEmail}) {
    SCOPED_TRACE(static_cast<int>(kind));
    popup_->ShowPanel(kind);
    HelpPagesPanel* pages = Pages();
    ASSERT_NE(pages, nullptr);
    const int count = pages->PageCount();
    ASSERT_GT(count, 2);
    QStringList seen{pages->Title().text() + pages->Text().text()};
    for (int i = 1; i < count; ++i) {
      pages->NextClick();
      EXPECT_EQ(pages->PageIndex(), i);
      EXPECT_EQ(pages->Position().text(), QStringLiteral("%1 / %2").arg(i + 1).arg(count));
      seen << pages->Title().text() + pages->Text().text();
    }
    EXPECT_TRUE(pages->NextButton().IsDimmed());
    EXPECT_FALSE(pages->BackButton().IsDimmed());
    seen.removeDuplicates();
    EXPECT_EQ(seen.size(), count) << "two pages show the same text";
    const QString last = pages->Text().text();
    pages->NextClick();  // past the end: stays
    EXPECT_EQ(pages->PageIndex(), count - 1);
    EXPECT_EQ(pages->Text().text(), last);
    for (int i = count - 2; i >= 0; --i) {
      pages->BackClick();
      EXPECT_EQ(pages->PageIndex(), i);
    }
    pages->BackClick();  // before the start: stays
    EXPECT_EQ(pages->PageIndex(), 0);
    EXPECT_TRUE(pages->BackButton().IsDimmed());
  }
}

// The pictures are the program's own windows, taken when the page is shown: the first page
// of the introduction shows the main window, scaled into the picture area.
TEST_F(HelpWindowsTest, PicturesShowTheProgramsOwnWindow) {
  Start();
  form_->resize(800, 600);
  form_->show();
  popup_->ShowPanel(PanelKind::kIntroduction);
  HelpPagesPanel* pages = Pages();
  ASSERT_NE(pages, nullptr);
  const QPixmap picture = pages->Picture().pixmap();
  ASSERT_FALSE(picture.isNull());
  EXPECT_LE(picture.width(), pages->Picture().width());
  EXPECT_LE(picture.height(), pages->Picture().height());
  // Same shape as the main window.
  EXPECT_NEAR(double(picture.width()) / picture.height(), double(form_->width()) / form_->height(),
              0.05);
  pages->NextClick();  // a page without a picture clears the one before
  EXPECT_TRUE(pages->Picture().pixmap().isNull());
}

// Texts with references to other texts are shown expanded.
TEST_F(HelpWindowsTest, PageTextsAreExpandedFromTheTextTable) {
  Start();
  popup_->ShowPanel(PanelKind::kIntroduction);
  HelpPagesPanel* pages = Pages();
  ASSERT_NE(pages, nullptr);
  for (int i = 0; i < pages->PageCount(); ++i, pages->NextClick())
    EXPECT_FALSE(pages->Title().text().contains("<#") || pages->Text().text().contains("<#"))
        << pages->Text().text().toStdString();
}

// About: the name and the version from the build, the licences of the libraries, read only;
// its Close button closes the window, like the help windows' last button.
TEST_F(HelpWindowsTest, AboutShowsTheVersionAndTheLicencesAndCloses) {
  Start();
  form_->Menus().about->trigger();
  ASSERT_TRUE(popup_->isVisible());
  EXPECT_EQ(popup_->windowTitle(), QStringLiteral("About"));
  auto* about = dynamic_cast<AboutPanel*>(popup_->CurrentPanel());
  ASSERT_NE(about, nullptr);
  const QString text = about->Pane().toPlainText();
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+(\\.\\d+)?$"))
                  .match(QString::fromStdString(ProgramVersion()))
                  .hasMatch())
      << ProgramVersion();
  EXPECT_TRUE(
      text.startsWith(QStringLiteral("Zindral ") + QString::fromStdString(ProgramVersion())))
      << text.toStdString();
  for (const char* library : {"Qt 6", "libjpeg", "libpng", "zlib", "SQLite"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(library))) << library;
  EXPECT_TRUE(about->Pane().isReadOnly());
  about->CloseClick();
  EXPECT_FALSE(popup_->isVisible());

  form_->Menus().tutorialDesign->trigger();
  ASSERT_NE(Pages(), nullptr);
  Pages()->CloseClick();
  EXPECT_FALSE(popup_->isVisible());
}

}  // namespace
}  // namespace quelda

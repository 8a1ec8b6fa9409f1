// The help windows: the graphics help, the introduction and the tutorials step through their
// pages with pictures of the program's own windows, and About shows the version and the licences.
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>

#include "controllers/panel_kind.h"
#include "editor/page_one.h"
#include "editor/page_two.h"
#include "online/deployed_card_page.h"
#include "online/help_pages.h"
#include "online/help_panels.h"
#include "panels/frame_registry.h"
#include "qt_support/main_window_fixture.h"
#include "shell/help_pictures.h"
#include "shell/main_menus.h"

namespace quelda {
namespace {

class HelpWindowsTest : public MainWindowTest {
 protected:
  HelpPagesPanel* Pages() { return dynamic_cast<HelpPagesPanel*>(popup_->CurrentPanel()); }

  void StartShown() {
    Start();
    form_->resize(1000, 700);
    form_->show();
  }
};

// How far apart two pictures look: both shrunk to the same small size, the mean difference of
// their colour channels from 0 (the same) to 1.
double Difference(const QImage& a, const QImage& b) {
  const QSize size(160, 100);
  const QImage x = a.scaled(size).convertToFormat(QImage::Format_RGB32);
  const QImage y = b.scaled(size).convertToFormat(QImage::Format_RGB32);
  double sum = 0;
  for (int row = 0; row < size.height(); ++row)
    for (int column = 0; column < size.width(); ++column) {
      const QRgb p = x.pixel(column, row);
      const QRgb q = y.pixel(column, row);
      sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
             std::abs(qBlue(p) - qBlue(q));
    }
  return sum / (3.0 * 255.0 * size.width() * size.height());
}

// The project version as the top build file states it.
std::string BuildFileVersion() {
  std::ifstream file(std::string(QUELDA_SOURCE_DIR) + "/CMakeLists.txt");
  std::stringstream text;
  text << file.rdbuf();
  const QRegularExpressionMatch match =
      QRegularExpression(QStringLiteral("project\\(\\w+\\s+VERSION\\s+([0-9.]+)"))
          .match(QString::fromStdString(text.str()));
  return match.hasMatch() ? match.captured(1).toStdString() : std::string();
}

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
// of the introduction shows the main window, scaled into the picture area. Every page that
// names a window shows its picture with the line saying which window it is; a page without one
// clears the picture and the line of the page before.
TEST_F(HelpWindowsTest, PicturesShowTheProgramsOwnWindow) {
  StartShown();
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

  for (PanelKind kind :
       {PanelKind::kIntroduction, PanelKind::kTutorialDesign, PanelKind::kTutorialEmail}) {
    SCOPED_TRACE(static_cast<int>(kind));
    popup_->ShowPanel(kind);
    pages = Pages();
    ASSERT_NE(pages, nullptr);
    const std::vector<HelpPage> expected = BuildHelpPages(kind, form_->Services().Texts());
    ASSERT_EQ(static_cast<int>(expected.size()), pages->PageCount());
    for (int i = 0; i < pages->PageCount(); ++i, pages->NextClick()) {
      SCOPED_TRACE(i);
      const bool pictured = expected[static_cast<std::size_t>(i)].picture != HelpPicture::kNone;
      EXPECT_EQ(!pages->Picture().pixmap().isNull(), pictured);
      EXPECT_EQ(!pages->PictureCaption().text().isEmpty(), pictured);
      EXPECT_FALSE(pages->PictureCaption().text().contains("<#"));
    }
  }
}

struct LiveWindowCase {
  const char* name;
  HelpPicture picture;
  // Puts the window on the screen in the main window or the pop-up host, and returns it.
  std::function<QWidget*(MainWindow&, PopupHost&)> show;
};

// A picture is the window its text speaks of: each one taken out of sight looks most like that
// window as the program really shows it, and less like every other window pictured.
TEST_F(HelpWindowsTest, EachPictureLooksLikeTheWindowItNames) {
  auto informationPage = [](int page) {
    return [page](MainWindow& window, PopupHost&) -> QWidget* {
      window.LeavePageTwo();
      window.ShowInformationPage(page);
      return window.CurrentPageOne()->LeftFrame();
    };
  };
  auto stepPage = [](PageTwo::Step step) {
    return [step](MainWindow& window, PopupHost&) -> QWidget* {
      window.EnterPageTwo();
      window.CurrentPageTwo()->ShowStepPage(step);
      return window.CurrentPageTwo();
    };
  };
  const LiveWindowCase cases[] = {
      {"name page", HelpPicture::kNamePage, informationPage(1)},
      {"business page", HelpPicture::kBusinessPage, informationPage(2)},
      {"phone page", HelpPicture::kPhonePage, informationPage(4)},
      {"account step", HelpPicture::kAccountStep, stepPage(PageTwo::Step::kAccount)},
      {"deploy step", HelpPicture::kDeployStep, stepPage(PageTwo::Step::kDeploy)},
      {"e-mail program step", HelpPicture::kEmailProgramStep,
       stepPage(PageTwo::Step::kEmailProgram)},
      {"print window", HelpPicture::kPrintWindow,
       [](MainWindow& window, PopupHost& popup) -> QWidget* {
         window.LeavePageTwo();
         popup.ShowPanel(PanelKind::kPrint);
         return popup.CurrentPanel();
       }},
  };
  StartShown();
  std::vector<QImage> live;
  for (const LiveWindowCase& c : cases) {
    QWidget* shown = c.show(*form_, *popup_);
    ASSERT_NE(shown, nullptr) << c.name;
    QApplication::processEvents();  // the rebuilt page lays itself out
    live.push_back(shown->grab().toImage());
    popup_->hide();
  }
  form_->LeavePageTwo();
  form_->ShowInformationPage(1);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    const QImage picture = TakeHelpPicture(*form_, popup_->Panels(), cases[i].picture).toImage();
    ASSERT_FALSE(picture.isNull());
    const double own = Difference(picture, live[i]);
    EXPECT_LT(own, 0.03);
    for (std::size_t j = 0; j < std::size(cases); ++j)
      if (j != i) EXPECT_LT(own, Difference(picture, live[j])) << "looks like " << cases[j].name;
  }
}

// Stepping through every picture leaves the program where the person had it: the page, the
// information page or step, the frames page two answers with, and the card unchanged.
TEST_F(HelpWindowsTest, PicturingTheWindowsLeavesThePersonWhereTheyWere) {
  StartShown();
  auto stepThroughAll = [this] {
    for (PanelKind kind :
         {PanelKind::kIntroduction, PanelKind::kTutorialDesign, PanelKind::kTutorialEmail}) {
      popup_->ShowPanel(kind);
      ASSERT_NE(Pages(), nullptr);
      for (int i = 1; i < Pages()->PageCount(); ++i) Pages()->NextClick();
    }
  };
  form_->ShowInformationPage(6);
  QWidget* canvas = form_->Services().CanvasFrame();
  stepThroughAll();
  EXPECT_EQ(form_->Services().PageLevel(), kPageOneLevel);
  EXPECT_EQ(form_->Services().Preferences().navigation.page, 6);
  EXPECT_EQ(form_->Services().CanvasFrame(), canvas);
  EXPECT_FALSE(form_->Services().Document().Modified());
  EXPECT_EQ(form_->Services().Frames().Find<DeployedCardPage>(), nullptr)
      << "a pictured page two left its frames behind";

  form_->EnterPageTwo();
  form_->CurrentPageTwo()->ShowStepPage(PageTwo::Step::kDeploy);
  QWidget* step = form_->CurrentPageTwo()->StepFrame();
  ASSERT_NE(step, nullptr);
  ASSERT_EQ(form_->Services().Frames().Find<DeployedCardPage>(), step);
  stepThroughAll();
  EXPECT_EQ(form_->Services().PageLevel(), kPageTwoLevel);
  EXPECT_EQ(form_->CurrentPageTwo()->ShownStep(), PageTwo::Step::kDeploy);
  EXPECT_EQ(form_->CurrentPageTwo()->StepFrame(), step);
  EXPECT_EQ(form_->Services().Frames().Find<DeployedCardPage>(), step);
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
  EXPECT_TRUE(text.startsWith(QStringLiteral("Zindral\nVersion ") +
                              QString::fromStdString(ProgramVersion()) + "\n"))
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

// The version comes from one place, the project version of the build files: About and the
// development menu both state that one.
TEST_F(HelpWindowsTest, EveryStatedVersionIsTheBuildsVersion) {
  const std::string version = BuildFileVersion();
  ASSERT_FALSE(version.empty());
  EXPECT_EQ(ProgramVersion(), version);
  Start();
  form_->Menus().about->trigger();
  auto* about = dynamic_cast<AboutPanel*>(popup_->CurrentPanel());
  ASSERT_NE(about, nullptr);
  EXPECT_TRUE(
      about->Pane().toPlainText().contains(QString::fromStdString("Version " + version + "\n")));
  ASSERT_NE(form_->Menus().development, nullptr);
  const QString development = form_->Menus().development->title();
  EXPECT_TRUE(development.contains(QString::fromStdString("ver." + version + "]")))
      << development.toStdString();
}

}  // namespace
}  // namespace quelda

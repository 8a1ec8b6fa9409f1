// The view counts under the card on the deployed-card page: fetched on a browser of their own
// when the page is built for a signed-in account, drawn as a chart with its note, and left out
// without a word when the answer is not a list of days.
#include <QLabel>
#include <QTest>

#include "editor/navigation_panel.h"
#include "editor/page_two.h"
#include "online/deployed_card_page.h"
#include "online/view_chart_widget.h"
#include "online/view_counts_answer.h"
#include "panels/ui_colours.h"
#include "platform/manual_timers.h"
#include "platform/scripted_web_browser.h"
#include "qt_support/main_window_fixture.h"
#include "text/lang.h"

namespace quelda {
namespace {

class ViewChartPageTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    browser_ = &engineBrowser;
    timers_ = &timers;
    viewCountsBrowser_ = &countsBrowser;
    Start({}, "Full edition");
  }
  void TearDown() override {
    popup_.reset();
    form_.reset();
    MainWindowTest::TearDown();
  }
  // Page two's deployed-card page for an account signed in with `password`.
  DeployedCardPage* ShowPage(const char* password) {
    form_->Session().SetName("joe");
    form_->Session().SetPassword(password);
    form_->Navigation()->DeployClick();
    form_->CurrentPageTwo()->ShowStepPage(PageTwo::Step::kDeploy);
    DeployedCardPage* page = FindDeployedCardPage(form_->Services());
    EXPECT_NE(page, nullptr);
    return page;
  }
  // How many pixels of the chart as drawn on the screen have the colour.
  static int PixelsOf(const QImage& image, ColorRef colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixelColor(x, y) == ToQColor(colour)) ++count;
    return count;
  }

  ScriptedWebBrowser engineBrowser;
  ScriptedWebBrowser countsBrowser;
  ManualTimerSource timers;
};

TEST_F(ViewChartPageTest, TheCountsOfASignedInAccountAreDrawnUnderTheCard) {
  DeployedCardPage* page = ShowPage("secret1");
  ASSERT_NE(page, nullptr);
  // Asked on the counts' own browser, the request engine's left free.
  ASSERT_EQ(countsBrowser.navigations.size(), 1u);
  EXPECT_EQ(countsBrowser.navigations[0].url,
            ViewCountsUrl(form_->Addresses().serverRoot, "joe", "secret1"));
  EXPECT_TRUE(engineBrowser.navigations.empty());
  EXPECT_FALSE(page->ViewChartShown());

  page->resize(520, 640);
  ASSERT_TRUE(
      countsBrowser.Answer("2026-12-11\t0\t0\t0\n2026-12-12\t7\t2\t0\n2026-12-13\t3\t1\t0\n"));
  ASSERT_TRUE(page->ViewChartShown());
  EXPECT_EQ(page->Chart().Days().size(), 3u);
  EXPECT_TRUE(page->CountsNote().isVisibleTo(page));
  EXPECT_EQ(page->CountsNote().text(), ShownText(form_->Texts().LookupText(3573)));
  // The chart sits under the card area, inside the page.
  EXPECT_GE(page->Chart().geometry().top(), page->CardArea().geometry().bottom());
  EXPECT_LE(page->CountsNote().geometry().bottom(), page->height());

  // As drawn: fetches and visits have bars (and legend squares), clicks only the legend square,
  // and the fetches outweigh the visits as their counts do.
  const QImage drawn = page->Chart().grab().toImage().convertToFormat(QImage::Format_RGB32);
  const int fetches = PixelsOf(drawn, view_chart_colour::kCardFetches);
  const int visits = PixelsOf(drawn, view_chart_colour::kPageVisits);
  const int clicks = PixelsOf(drawn, view_chart_colour::kBannerClicks);
  EXPECT_GT(fetches, visits);
  EXPECT_GT(visits, clicks);
  EXPECT_GT(clicks, 0);
  EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(ViewChartPageTest, NoCountsMeansNoChartAndNoMessage) {
  struct Case {
    const char* answer;  // null: the server cannot be reached
  };
  const Case cases[] = {{"1653"}, {"<html><body>It works!</body></html>"}, {""}, {nullptr}};
  for (const Case& c : cases) {
    DeployedCardPage* page = ShowPage("secret1");
    ASSERT_NE(page, nullptr);
    page->ShowViewCounts(std::vector<DayViews>{{"2026-12-13", 1, 1, 1}});  // shown before
    ASSERT_TRUE(countsBrowser.Busy());
    if (c.answer)
      countsBrowser.Answer(c.answer);
    else
      countsBrowser.Fail("connection refused");
    EXPECT_FALSE(page->ViewChartShown()) << (c.answer ? c.answer : "unreachable");
    EXPECT_FALSE(page->CountsNote().isVisibleTo(page));
    form_->Commands().SignOut();
  }
  EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(ViewChartPageTest, WithoutAPasswordNothingIsAskedAndAGonePageIsLeftAlone) {
  ShowPage("");
  EXPECT_TRUE(countsBrowser.navigations.empty());
  form_->Commands().SignOut();

  ShowPage("secret1");
  ASSERT_TRUE(countsBrowser.Busy());
  form_->Commands().SignOut();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(FindDeployedCardPage(form_->Services()), nullptr);
  countsBrowser.Answer("2026-12-13\t1\t1\t1\n");
  EXPECT_TRUE(dialogs_.messages.empty());
}

}  // namespace
}  // namespace quelda

// The view chart of the deployed-card page drawn on a recording canvas, and the fetch of its
// counts through a scripted browser.
#include "online/view_chart.h"

#include <gtest/gtest.h>

#include <optional>

#include "online/view_counts_fetch.h"
#include "platform/scripted_web_browser.h"

namespace quelda {
namespace {

// Text cells 6 pixels wide and 10 high; every call is kept.
class RecordingChartCanvas final : public ChartCanvas {
 public:
  struct Fill {
    ChartRect rect;
    ColorRef colour;
  };
  struct Text {
    int x, y;
    std::string text;
  };
  void FillRect(const ChartRect& rect, ColorRef colour) override {
    fills.push_back({rect, colour});
  }
  void DrawText(int x, int y, const std::string& text, ColorRef) override {
    texts.push_back({x, y, text});
  }
  int TextWidth(const std::string& text) const override {
    return 6 * static_cast<int>(text.size());
  }
  int TextHeight() const override { return 10; }

  std::vector<ChartRect> FillsOf(ColorRef colour) const {
    std::vector<ChartRect> rects;
    for (const Fill& fill : fills)
      if (fill.colour == colour) rects.push_back(fill.rect);
    return rects;
  }
  std::optional<Text> TextStarting(const std::string& start) const {
    for (const Text& text : texts)
      if (text.text.rfind(start, 0) == 0) return text;
    return std::nullopt;
  }
  std::vector<Fill> fills;
  std::vector<Text> texts;
};

namespace colour = view_chart_colour;
const ViewChartTexts kNames{"Card fetches", "Page visits", "Banner clicks"};

// A chart whose busiest-day label is `label` wide and whose plot is 3 pixels a day and 100 high:
// the legend takes 14 pixels at the top, the dates 10 and the base line 1 at the bottom.
struct Plot {
  int left;
  int width() const { return left + 3 * kViewChartDays; }
  static constexpr int kHeight = 14 + 100 + 10 + 1;
  static constexpr int kBaseline = 114;
};

TEST(ViewChart, DatesAreCalendarDays) {
  struct Case {
    const char* date;
    std::optional<std::int64_t> day;
  };
  const Case cases[] = {
      {"1970-01-01", 0},
      {"2000-03-01", 11017},
      {"2024-02-29", 19782},
      {"2026-12-13", 20800},
      {"2023-02-29", std::nullopt},
      {"2026-04-31", std::nullopt},
      {"2026-13-01", std::nullopt},
      {"2026-00-10", std::nullopt},
      {"2026-1-013", std::nullopt},
      {"abcd-01-01", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(DayNumberOf(c.date), c.day) << c.date;
}

// Each day one stacked bar, card fetches at the bottom, scaled so the busiest day fills the plot.
TEST(ViewChart, StacksTheThreeCountsOfADayScaledToTheBusiestDay) {
  const std::vector<DayViews> days = {{"2026-12-11", 2, 0, 0}, {"2026-12-13", 4, 5, 1}};
  RecordingChartCanvas canvas;
  const Plot plot{6 * 2 + 4};  // the label "10"
  DrawViewChart(days, kNames, canvas, plot.width(), Plot::kHeight);

  // The last day in the last slot (89), the other two slots before it; 10 counts fill 100 pixels.
  const int last = plot.left + 89 * 3, earlier = plot.left + 87 * 3;
  const std::vector<ChartRect> fetches = canvas.FillsOf(colour::kCardFetches);
  // The legend's square comes first.
  ASSERT_EQ(fetches.size(), 3u);
  EXPECT_EQ(fetches[1], (ChartRect{earlier, Plot::kBaseline - 20, 2, 20}));
  EXPECT_EQ(fetches[2], (ChartRect{last, Plot::kBaseline - 40, 2, 40}));
  const std::vector<ChartRect> visits = canvas.FillsOf(colour::kPageVisits);
  ASSERT_EQ(visits.size(), 2u);
  EXPECT_EQ(visits[1], (ChartRect{last, Plot::kBaseline - 90, 2, 50}));
  const std::vector<ChartRect> clicks = canvas.FillsOf(colour::kBannerClicks);
  ASSERT_EQ(clicks.size(), 2u);
  EXPECT_EQ(clicks[1], (ChartRect{last, Plot::kBaseline - 100, 2, 10}));

  EXPECT_EQ(canvas.FillsOf(colour::kAxis),
            std::vector<ChartRect>({{plot.left, Plot::kBaseline, 3 * kViewChartDays, 1}}));
  // The legend totals the days, the busiest day labels the top.
  EXPECT_TRUE(canvas.TextStarting("Card fetches 6"));
  EXPECT_TRUE(canvas.TextStarting("Page visits 5"));
  EXPECT_TRUE(canvas.TextStarting("Banner clicks 1"));
  const auto label = canvas.TextStarting("10");
  ASSERT_TRUE(label);
  EXPECT_EQ(label->x, 0);
}

// The days are placed by their dates: the first and last dates under the base line span 90
// days (across a leap day here); a day older than that is left out.
TEST(ViewChart, PlacesDaysByDateAndLeavesOutOlderOnes) {
  const std::vector<DayViews> days = {
      {"2023-12-02", 50, 0, 0}, {"2023-12-03", 1, 0, 0}, {"2024-03-01", 1, 0, 0}};
  RecordingChartCanvas canvas;
  const Plot plot{6 + 4};  // the label "1": the day of 50 is not counted
  DrawViewChart(days, kNames, canvas, plot.width(), Plot::kHeight);
  const std::vector<ChartRect> fetches = canvas.FillsOf(colour::kCardFetches);
  ASSERT_EQ(fetches.size(), 3u);
  EXPECT_EQ(fetches[1], (ChartRect{plot.left, Plot::kBaseline - 100, 2, 100}));
  EXPECT_EQ(fetches[2], (ChartRect{plot.left + 89 * 3, Plot::kBaseline - 100, 2, 100}));
  EXPECT_TRUE(canvas.TextStarting("Card fetches 2"));
  const auto first = canvas.TextStarting("2023-12-03");
  const auto last = canvas.TextStarting("2024-03-01");
  ASSERT_TRUE(first && last);
  EXPECT_EQ(first->x, plot.left);
  EXPECT_EQ(last->x, plot.left + 3 * kViewChartDays - 60);
  EXPECT_EQ(last->y, Plot::kBaseline + 1);
  EXPECT_FALSE(canvas.TextStarting("2023-12-02"));
}

TEST(ViewChart, QuietDaysHugeCountsAndTinyAreas) {
  // Nothing counted: the base line and zero totals, no bar.
  RecordingChartCanvas quiet;
  DrawViewChart({{"2026-12-12", 0, 0, 0}, {"2026-12-13", 0, 0, 0}}, kNames, quiet, 400, 125);
  EXPECT_EQ(quiet.FillsOf(colour::kCardFetches).size(), 1u);
  EXPECT_EQ(quiet.FillsOf(colour::kAxis).size(), 1u);
  EXPECT_TRUE(quiet.TextStarting("Card fetches 0"));

  // Counts near the largest the answer carries add up without wrapping to negative totals.
  const std::int64_t huge = 999999999999999999;
  std::vector<DayViews> busy;
  for (int day = 1; day <= 28; ++day) {
    char date[11];
    std::snprintf(date, sizeof date, "2026-02-%02d", day);
    busy.push_back({date, huge, huge, huge});
  }
  RecordingChartCanvas full;
  DrawViewChart(busy, kNames, full, 2000, 125);
  EXPECT_TRUE(full.TextStarting("Card fetches 9223372036854775807"));
  for (const auto& fill : full.fills) {
    EXPECT_GE(fill.rect.height, 0);
    EXPECT_GE(fill.rect.top, 0);
  }

  // No room for a pixel a day, or for the plot: nothing, and no garbage answer draws anything.
  for (const auto& [width, height] : {std::pair{50, 125}, std::pair{400, 20}}) {
    RecordingChartCanvas tiny;
    DrawViewChart({{"2026-12-13", 3, 2, 1}}, kNames, tiny, width, height);
    EXPECT_TRUE(tiny.fills.empty() && tiny.texts.empty()) << width << "x" << height;
  }
  RecordingChartCanvas none;
  DrawViewChart({}, kNames, none, 400, 125);
  EXPECT_TRUE(none.fills.empty() && none.texts.empty());
}

TEST(ViewCountsFetch, HandsOverTheDaysOrNothingAndNeverAnOldAnswer) {
  ScriptedWebBrowser browser;
  ViewCountsFetch fetch(browser);
  std::vector<std::optional<std::vector<DayViews>>> results;
  const auto record = [&results](const std::optional<std::vector<DayViews>>& days) {
    results.push_back(days);
  };

  fetch.Start("http://cards.example/?stats=JOE&id=x", record);
  ASSERT_EQ(browser.navigations.size(), 1u);
  EXPECT_EQ(browser.navigations[0].url, "http://cards.example/?stats=JOE&id=x");
  EXPECT_FALSE(browser.navigations[0].postData);
  EXPECT_TRUE(fetch.Busy());
  browser.Answer("2026-12-13\t3\t2\t1\n");
  ASSERT_EQ(results.size(), 1u);
  ASSERT_TRUE(results[0]);
  EXPECT_EQ(results[0]->front(), (DayViews{"2026-12-13", 3, 2, 1}));
  EXPECT_FALSE(fetch.Busy());

  // A refusal, a page of something else and an unreachable server are all nothing.
  for (const char* answer : {"1653", "<html>Welcome</html>"}) {
    fetch.Start("http://cards.example/?stats=JOE&id=x", record);
    browser.Answer(answer);
    ASSERT_FALSE(results.back()) << answer;
  }
  fetch.Start("http://cards.example/?stats=JOE&id=x", record);
  browser.Fail("connection refused");
  EXPECT_FALSE(results.back());
  EXPECT_EQ(results.size(), 4u);

  // A second request stops the first, whose answer is never handed over.
  int firstCalls = 0;
  fetch.Start("http://cards.example/?stats=JOE&id=1", [&firstCalls](const auto&) { ++firstCalls; });
  fetch.Start("http://cards.example/?stats=JOE&id=2", record);
  EXPECT_TRUE(browser.navigations[browser.navigations.size() - 2].stopped);
  browser.Answer("2026-12-13\t9\t9\t9\n");
  EXPECT_EQ(firstCalls, 0);
  ASSERT_EQ(results.size(), 5u);
  EXPECT_EQ(results.back()->front().cardFetches, 9);
}

}  // namespace
}  // namespace quelda

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "imaging/bitmap.h"
#include "online/view_counts_answer.h"

namespace quelda {

// The days the chart shows: the last one the server counted and the 89 before it.
inline constexpr int kViewChartDays = 90;

// The colours of the three counts and of the axis.
namespace view_chart_colour {
inline constexpr ColorRef kCardFetches = MakeColorRef(0x2F, 0x6F, 0xB0);
inline constexpr ColorRef kPageVisits = MakeColorRef(0x3C, 0xA0, 0x50);
inline constexpr ColorRef kBannerClicks = MakeColorRef(0xE0, 0x8A, 0x1E);
inline constexpr ColorRef kAxis = MakeColorRef(0x60, 0x60, 0x60);
inline constexpr ColorRef kText = MakeColorRef(0x00, 0x00, 0x00);
}  // namespace view_chart_colour

struct ChartRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const ChartRect&) const = default;
};

// What the chart is drawn on: the page's widget paints it, tests record it.
class ChartCanvas {
 public:
  virtual ~ChartCanvas() = default;
  virtual void FillRect(const ChartRect& rect, ColorRef colour) = 0;
  // The text (Windows-1252 bytes) with its top-left corner at (x, y).
  virtual void DrawText(int x, int y, const std::string& text, ColorRef colour) = 0;
  virtual int TextWidth(const std::string& text) const = 0;
  virtual int TextHeight() const = 0;
};

// The names of the three counts in the legend.
struct ViewChartTexts {
  std::string cardFetches;
  std::string pageVisits;
  std::string bannerClicks;
};

// The day number of a "YYYY-MM-DD" date (days since 1970-01-01), nothing for anything else.
std::optional<std::int64_t> DayNumberOf(std::string_view date);

// Draws the counts into a width x height area: a legend line with each count's total over the
// days shown, one stacked bar a day (card fetches at the bottom, then page visits, then banner
// clicks) scaled to the busiest day, the busiest day's total at the top left, and the first and
// last dates under the base line. The days are placed by their dates, so a day the answer leaves
// out stays empty; days more than 89 before the last one are left out.
void DrawViewChart(const std::vector<DayViews>& days, const ViewChartTexts& texts,
                   ChartCanvas& canvas, int width, int height);

}  // namespace quelda

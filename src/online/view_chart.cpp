/*
 * Draws the view chart through the ChartCanvas interface, so the same drawing code can target any
 * canvas. DrawViewChart first has PlaceDays turn the dated days into 90 slots ending at the latest
 * valid date, with a total for each count and for the busiest day. It then sizes a PlotArea from
 * the canvas's text metrics. DrawLegend, DrawBars and DrawAxis all read that ChartDays and
 * PlotArea and draw in turn. DayNumberOf and CivilFromDays convert between "YYYY-MM-DD" text and
 * whole day numbers, so each day can be placed by its date.
 */
#include "online/view_chart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>

namespace quelda {

namespace {

// Space after one legend entry's text before the next entry's square.
constexpr int kLegendGap = 12;
// Space between a legend square and its name, below the legend line and right of the busiest day's
// label; the legend square is also this much shorter than the text.
constexpr int kLabelGap = 4;
// A bar wider than this leaves a pixel of space to its right.
constexpr int kWidestBarWithoutGap = 2;

constexpr std::int64_t kMaxCount = std::numeric_limits<std::int64_t>::max();

// With a non-negative b, this stops at the int64 maximum instead of overflowing. Three counts of
// up to 18 digits, added over 90 days, can pass that maximum.
std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
  return a > kMaxCount - b ? kMaxCount : a + b;
}

bool IsLeapYear(std::int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Expects a month from 1 to 12; DayNumberOf checks the range before calling, because kDays is
// indexed by month - 1.
int DaysInMonth(std::int64_t year, int month) {
  constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// The proleptic Gregorian calendar in whole days, the year starting in March so that the leap
// day comes last.
std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
  // January and February count as months 10 and 11 of the year before, so the year starts in
  // March. For 2024-01-01 the sum runs in year 2023, with dayOfYear = (153 * 10 + 2) / 5 = 306.
  year -= month <= 2 ? 1 : 0;
  // Subtracting 399 makes the division round down for negative years. Each era spans 400 years,
  // which is 146097 days.
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t yearOfEra = year - era * 400;
  // March gives (0 + 2) / 5 = 0 and April gives (153 + 2) / 5 = 31, the days before each month in
  // a year that starts in March.
  const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

std::string CivilFromDays(std::int64_t days) {
  // Reverses DaysFromCivil step by step, so a day number from DayNumberOf comes back as the same
  // date text.
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t dayOfEra = days - era * 146097;
  const std::int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
  const int day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
  const int month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
  const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  char text[16];
  std::snprintf(text, sizeof text, "%04lld-%02d-%02d", static_cast<long long>(year), month, day);
  return text;
}

// Returns -1 as soon as it meets a non-digit, and 0 for empty text. Callers pass only 4 or 2
// characters, so the value cannot overflow.
int Number(std::string_view digits) {
  int value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

// The three counts of one day, bottom to top.
std::array<std::int64_t, 3> CountsOf(const DayViews& day) {
  return {day.cardFetches, day.pageVisits, day.bannerClicks};
}

constexpr std::array<ColorRef, 3> kSeriesColours = {view_chart_colour::kCardFetches,
                                                    view_chart_colour::kPageVisits,
                                                    view_chart_colour::kBannerClicks};

// Pixels of `value` on a scale where `maximum` fills `height`.
int Scaled(std::int64_t value, std::int64_t maximum, int height) {
  // An empty chart, where every placed day counts zero, gives zero height instead of dividing by
  // zero.
  if (maximum <= 0) return 0;
  // The sum runs in long double, so value * height cannot overflow for very large counts. For
  // example, 50 of a busiest 200 at height 80 gives 20 pixels.
  return static_cast<int>(
      std::llround(static_cast<long double>(value) * height / static_cast<long double>(maximum)));
}

// The days of the chart by slot (the last counted day in the last slot, empty slots where the
// answer has no day), each count's total and the busiest day's total.
struct ChartDays {
  std::int64_t lastDay = 0;
  // Points into the caller's vector, so that vector must outlive the drawing.
  std::array<const DayViews*, kViewChartDays> slots{};
  std::array<std::int64_t, 3> totals{};
  std::int64_t busiest = 0;
};

std::optional<ChartDays> PlaceDays(const std::vector<DayViews>& days) {
  std::optional<std::int64_t> lastDay;
  // First pass: the latest date that parses. Dates that don't parse are skipped here and in the
  // second pass.
  for (const DayViews& day : days)
    if (const auto number = DayNumberOf(day.date))
      lastDay = std::max(lastDay.value_or(*number), *number);
  // Without a single valid date there is nothing to draw.
  if (!lastDay) return std::nullopt;
  ChartDays chart;
  chart.lastDay = *lastDay;
  for (const DayViews& day : days) {
    const auto number = DayNumberOf(day.date);
    // Days 90 or more before the last would fall left of slot 0.
    if (!number || *lastDay - *number >= kViewChartDays) continue;
    // A day 3 before the last goes to slot 90 - 1 - 3 = 86. A later element with the same date
    // replaces the earlier one in its slot.
    chart.slots[kViewChartDays - 1 - (*lastDay - *number)] = &day;
  }
  for (const DayViews* day : chart.slots) {
    if (!day) continue;
    std::int64_t dayTotal = 0;
    const auto counts = CountsOf(*day);
    for (std::size_t i = 0; i < counts.size(); ++i) {
      chart.totals[i] = SaturatingAdd(chart.totals[i], counts[i]);
      dayTotal = SaturatingAdd(dayTotal, counts[i]);
    }
    // The busiest day is the largest sum among placed days only, so no bar rises above the plot.
    chart.busiest = std::max(chart.busiest, dayTotal);
  }
  return chart;
}

// Where the plot goes: right of the busiest day's label, under the legend, over the dates.
struct PlotArea {
  int left = 0;
  int legendHeight = 0;
  int barWidth = 0;
  int height = 0;
  int Baseline() const { return legendHeight + height; }
  int Width() const { return barWidth * kViewChartDays; }
};

void DrawLegend(const ChartDays& chart, const ViewChartTexts& texts, ChartCanvas& canvas) {
  const std::array<const std::string*, 3> names = {&texts.cardFetches, &texts.pageVisits,
                                                   &texts.bannerClicks};
  const int textHeight = canvas.TextHeight();
  const int square = std::max(1, textHeight - kLabelGap);
  int x = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The square is centred vertically in the text line.
    canvas.FillRect({x, (textHeight - square) / 2, square, square}, kSeriesColours[i]);
    const std::string entry = *names[i] + " " + std::to_string(chart.totals[i]);
    canvas.DrawText(x + square + kLabelGap, 0, entry, view_chart_colour::kText);
    // The next entry starts after this one's square, gap, text and kLegendGap.
    x += square + kLabelGap + canvas.TextWidth(entry) + kLegendGap;
  }
}

void DrawBars(const ChartDays& chart, const PlotArea& plot, ChartCanvas& canvas) {
  // Bars 3 or more pixels wide lose one pixel as a gap; bars of 1 or 2 pixels touch each other.
  const int barFace = plot.barWidth > kWidestBarWithoutGap ? plot.barWidth - 1 : plot.barWidth;
  for (int slot = 0; slot < kViewChartDays; ++slot) {
    if (!chart.slots[slot]) continue;
    const auto counts = CountsOf(*chart.slots[slot]);
    std::int64_t below = 0;
    for (std::size_t i = 0; i < counts.size(); ++i) {
      const std::int64_t above = SaturatingAdd(below, counts[i]);
      // Both edges are scaled from running sums, so the segments meet exactly despite rounding.
      // For busiest 200, height 80 and counts 10 and 15, the edges fall at 0, 4 and 10.
      const int bottom = Scaled(below, chart.busiest, plot.height);
      const int top = Scaled(above, chart.busiest, plot.height);
      // A segment that rounds to no height is skipped.
      if (top > bottom)
        canvas.FillRect(
            {plot.left + slot * plot.barWidth, plot.Baseline() - top, barFace, top - bottom},
            kSeriesColours[i]);
      below = above;
    }
  }
}

void DrawAxis(const ChartDays& chart, const PlotArea& plot, ChartCanvas& canvas) {
  // The busiest total sits at the left, level with the top of the plot.
  canvas.DrawText(0, plot.legendHeight, std::to_string(chart.busiest), view_chart_colour::kText);
  canvas.FillRect({plot.left, plot.Baseline(), plot.Width(), 1}, view_chart_colour::kAxis);
  // The first date is always 89 days before the last, even when that slot is empty.
  const std::string first = CivilFromDays(chart.lastDay - (kViewChartDays - 1));
  const std::string last = CivilFromDays(chart.lastDay);
  canvas.DrawText(plot.left, plot.Baseline() + 1, first, view_chart_colour::kText);
  // The last date is right-aligned to the end of the plot.
  canvas.DrawText(plot.left + plot.Width() - canvas.TextWidth(last), plot.Baseline() + 1, last,
                  view_chart_colour::kText);
}

}  // namespace

std::optional<std::int64_t> DayNumberOf(std::string_view date) {
  // The shape is checked first, so the substr calls below always get their digits.
  if (date.size() != 10 || date[4] != '-' || date[7] != '-') return std::nullopt;
  const int year = Number(date.substr(0, 4));
  const int month = Number(date.substr(5, 2));
  const int day = Number(date.substr(8, 2));
  // Month is checked before day because DaysInMonth indexes by month. Number's -1 fails these
  // tests.
  if (year < 0 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
    return std::nullopt;
  return DaysFromCivil(year, month, day);
}

void DrawViewChart(const std::vector<DayViews>& days, const ViewChartTexts& texts,
                   ChartCanvas& canvas, int width, int height) {
  const std::optional<ChartDays> chart = PlaceDays(days);
  if (!chart) return;
  const int textHeight = canvas.TextHeight();
  PlotArea plot;
  // The plot starts right of the widest label drawn there, the busiest total.
  plot.left = canvas.TextWidth(std::to_string(chart->busiest)) + kLabelGap;
  plot.legendHeight = textHeight + kLabelGap;
  plot.barWidth = (width - plot.left) / kViewChartDays;
  // The height left after the legend line, the date line and the one-pixel axis. At height 120
  // with 16-pixel text this is 120 - 20 - 16 - 1 = 83, with the base line at row 103.
  plot.height = height - plot.legendHeight - textHeight - 1;
  // Too small for a bar a day: nothing rather than a chart that misleads.
  if (plot.barWidth < 1 || plot.height < 1) return;
  DrawLegend(*chart, texts, canvas);
  DrawBars(*chart, plot, canvas);
  DrawAxis(*chart, plot, canvas);
}

}  // namespace quelda

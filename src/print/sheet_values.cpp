/*
 * Turns the text of the print window's ten slots into numbers: text is trimmed, its first comma
 * becomes a decimal point, and it is parsed strictly and checked against the window's limits.
 * ReadSheetInches and ReadPaperInches read from whichever unit's set is in use and convert
 * millimetres to inches, with per-slot defaults standing in for values that fail. AcceptsSlotText
 * applies the same limits while a person types.
 */
#include "print/sheet_values.h"

#include <charconv>
#include <cmath>

#include "base/trim.h"

namespace quelda {

namespace {

// Defaults of a slot in its own unit, used when the typed value cannot be read.
constexpr double kInchDefaults[] = {8.5, 11, 3.5, 2, 0.75, 0.5, 5, 2, 0, 0};
constexpr double kMillimetreDefaults[] = {210, 297, 85, 55, 20, 11, 5, 2, 0, 0};

std::string WithDecimalPoint(std::string_view text) {
  std::string cleaned(Trim(text));
  // Only the first comma is changed, so "1,5" reads as 1.5 while "1,5,0" keeps a comma and fails
  // to parse.
  if (const auto comma = cleaned.find(','); comma != std::string::npos) cleaned[comma] = '.';
  return cleaned;
}

bool EndsWithSeparator(std::string_view text) {
  return !text.empty() && (text.back() == '.' || text.back() == ',');
}

bool InRange(double value, double maximum) { return value >= 0 && value <= maximum; }

// A length of the set in inches; a zero is refused where a card side must be positive.
double LengthInches(const PrintSettings& settings, int slot, bool mustBePositive) {
  const bool mm = settings.millimetres;
  const std::optional<double> typed = ReadDecimal(CurrentSet(settings)[slot]);
  double value = mm ? kMillimetreDefaults[slot] : kInchDefaults[slot];
  // In millimetres, a card width of "0" is refused and becomes the default 85, so the result is 85
  // / 25.4 ≈ 3.35 inches; a margin of "0" is kept as 0.
  if (typed && InRange(*typed, kMaxSheetLength) && !(mustBePositive && *typed == 0)) value = *typed;
  return mm ? value / kMillimetresPerInch : value;
}

int Count(const PrintSettings& settings, int slot) {
  const std::optional<long long> typed = ReadWhole(CurrentSet(settings)[slot]);
  if (typed && *typed >= 0 && *typed <= kMaxSheetCount) return static_cast<int>(*typed);
  // Both sets have 5 rows and 2 columns as defaults, so the inch table serves either unit here.
  return static_cast<int>(kInchDefaults[slot]);
}

}  // namespace

// std::nearbyint follows the current floating-point rounding mode, which by default sends halves
// to the even neighbour: 2.5 gives 2, 3.5 gives 4.
int RoundHalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }

std::optional<double> ReadDecimal(std::string_view text) {
  const std::string cleaned = WithDecimalPoint(text);
  // A leading plus is refused. A minus sign passes, and negative values are left to the callers'
  // range checks; chars_format::fixed keeps exponents out.
  if (cleaned.empty() || cleaned.front() == '+') return std::nullopt;
  double value = 0;
  const char* end = cleaned.data() + cleaned.size();
  const auto [stop, error] = std::from_chars(cleaned.data(), end, value, std::chars_format::fixed);
  if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<long long> ReadWhole(std::string_view text) {
  const std::string cleaned = WithDecimalPoint(text);
  long long value = 0;
  const char* end = cleaned.data() + cleaned.size();
  const auto [stop, error] = std::from_chars(cleaned.data(), end, value);
  // After the comma clean-up "5,0" becomes "5.0", where from_chars stops at the point, so the text
  // is refused as a whole number.
  if (cleaned.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

bool AcceptsSlotText(int slot, std::string_view text) {
  const std::string_view trimmed = Trim(text);
  // Empty text is kept so that a slot can be cleared while typing; reading it later falls back to
  // the slot's default.
  if (trimmed.empty()) return true;
  if (slot == sheet_slot::kRows || slot == sheet_slot::kColumns) {
    const std::optional<long long> count = ReadWhole(trimmed);
    return count && *count >= 0 && *count <= kMaxSheetCount;
  }
  // A length that still ends in a separator, such as "3,", is kept before any parse is tried,
  // while its decimals are still to come.
  if (EndsWithSeparator(trimmed)) return true;
  const std::optional<double> length = ReadDecimal(trimmed);
  return length && InRange(*length, kMaxSheetLength);
}

const std::array<std::string, sheet_slot::kCount>& CurrentSet(const PrintSettings& settings) {
  return settings.millimetres ? settings.mm : settings.inches;
}

std::array<std::string, sheet_slot::kCount>& CurrentSet(PrintSettings& settings) {
  return settings.millimetres ? settings.mm : settings.inches;
}

SheetInches ReadSheetInches(const PrintSettings& settings) {
  SheetInches sheet;
  sheet.cardWidth = LengthInches(settings, sheet_slot::kCardWidth, true);
  sheet.cardHeight = LengthInches(settings, sheet_slot::kCardHeight, true);
  sheet.leftMargin = LengthInches(settings, sheet_slot::kLeftMargin, false);
  sheet.topMargin = LengthInches(settings, sheet_slot::kTopMargin, false);
  sheet.rowGap = LengthInches(settings, sheet_slot::kRowGap, false);
  sheet.columnGap = LengthInches(settings, sheet_slot::kColumnGap, false);
  sheet.rows = settings.singleCard ? 1 : Count(settings, sheet_slot::kRows);
  sheet.columns = settings.singleCard ? 1 : Count(settings, sheet_slot::kColumns);
  return sheet;
}

std::optional<std::pair<double, double>> ReadPaperInches(const PrintSettings& settings) {
  const std::optional<double> width = ReadDecimal(CurrentSet(settings)[sheet_slot::kPaperWidth]);
  const std::optional<double> height = ReadDecimal(CurrentSet(settings)[sheet_slot::kPaperHeight]);
  if (!width || !height || !InRange(*width, kMaxSheetLength) ||
      !InRange(*height, kMaxSheetLength) || *width == 0 || *height == 0)
    return std::nullopt;
  // The paper has no defaults: an unreadable or zero side gives nothing rather than a standard
  // size.
  const double scale = settings.millimetres ? 1 / kMillimetresPerInch : 1;
  return std::make_pair(*width * scale, *height * scale);
}

}  // namespace quelda

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "controllers/print_settings.h"

namespace quelda {

// The ten values of a print set, by their 0-based place in PrintSettings::inches and ::mm.
namespace sheet_slot {
inline constexpr int kPaperWidth = 0;
inline constexpr int kPaperHeight = 1;
inline constexpr int kCardWidth = 2;
inline constexpr int kCardHeight = 3;
inline constexpr int kLeftMargin = 4;
inline constexpr int kTopMargin = 5;
inline constexpr int kRows = 6;
inline constexpr int kColumns = 7;
inline constexpr int kRowGap = 8;
inline constexpr int kColumnGap = 9;
inline constexpr int kCount = 10;
}  // namespace sheet_slot

// What the print window accepts: lengths up to this many units, up to this many rows or columns.
inline constexpr double kMaxSheetLength = 10000;
inline constexpr int kMaxSheetCount = 100;

inline constexpr double kMillimetresPerInch = 25.4;

// Rounds to the nearest integer, halves to the even neighbour, as every printer position is
// rounded.
int RoundHalfEven(double value);

// A decimal number as people type it: blanks around it are ignored and the first "," counts as
// the decimal point. Nothing for anything else (no exponents, no infinities).
std::optional<double> ReadDecimal(std::string_view text);
// A whole number (digits with an optional sign) after the same clean-up.
std::optional<long long> ReadWhole(std::string_view text);

// Whether the print window keeps what was typed into a slot: empty, or a number in range (whole
// for rows and columns); a length may also end in "." or "," while its decimals are being typed.
bool AcceptsSlotText(int slot, std::string_view text);

// The values of the set in use, where they are the sheet's dimensions.
const std::array<std::string, sheet_slot::kCount>& CurrentSet(const PrintSettings& settings);
std::array<std::string, sheet_slot::kCount>& CurrentSet(PrintSettings& settings);

// The sheet in inches as PrintCardSheet uses it. A value that is empty, unreadable, out of the
// window's range or (card sizes) zero takes the default of its set; with a single card there is
// one row and one column.
struct SheetInches {
  double cardWidth = 0;
  double cardHeight = 0;
  double leftMargin = 0;
  double topMargin = 0;
  double rowGap = 0;
  double columnGap = 0;
  int rows = 0;
  int columns = 0;
};
SheetInches ReadSheetInches(const PrintSettings& settings);

// The paper size of the set in use, in inches, or nothing when either side is unreadable or 0.
// Only a PDF written without a printer uses it; a printer's paper is what the printer holds.
std::optional<std::pair<double, double>> ReadPaperInches(const PrintSettings& settings);

}  // namespace quelda

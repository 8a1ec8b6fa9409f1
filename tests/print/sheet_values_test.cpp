/*
 * Tests the rules for typed sheet values. AcceptsSlotText decides whether a field's text may stand
 * while it is being typed. ReadSheetInches converts the set in use, inches or millimetres, into
 * SheetInches and replaces unusable values with that set's defaults. ReadPaperInches gives the
 * paper size or nothing, and RoundHalfEven rounds to whole pixels.
 */
#include "print/sheet_values.h"

#include <gtest/gtest.h>

namespace quelda {
namespace {

TEST(SheetValuesTest, RoundsHalvesToEven) {
  // Exact halves go to the even neighbour: 0.5 to 0 and 2.5 to 2, but 1.5 up to 2.
  EXPECT_EQ(RoundHalfEven(0.5), 0);
  EXPECT_EQ(RoundHalfEven(1.5), 2);
  EXPECT_EQ(RoundHalfEven(2.5), 2);
  EXPECT_EQ(RoundHalfEven(2007.87), 2008);
  // -68.75 is no half, so it rounds to the nearer -69.
  EXPECT_EQ(RoundHalfEven(-68.75), -69);
}

TEST(SheetValuesTest, WindowAcceptsWhatCanBeTypedOnTheWayToANumber) {
  struct Case {
    int slot;
    const char* text;
    bool accepted;
  };
  // Partial texts like "3." and "3," pass because decimals may still follow. Surrounding spaces
  // pass, but only one decimal mark is allowed, with no sign or exponent. Card width stops at
  // 10000 and rows at 100.
  const Case cases[] = {
      {sheet_slot::kCardWidth, "", true},
      {sheet_slot::kCardWidth, "  3.5 ", true},
      {sheet_slot::kCardWidth, "3,5", true},
      {sheet_slot::kCardWidth, "3.", true},  // decimals still to come
      {sheet_slot::kCardWidth, "3,", true},
      {sheet_slot::kCardWidth, "10000", true},
      {sheet_slot::kCardWidth, "10000.5", false},
      {sheet_slot::kCardWidth, "-1", false},
      {sheet_slot::kCardWidth, "3.5.1", false},
      {sheet_slot::kCardWidth, "3,5,1", false},
      {sheet_slot::kCardWidth, "1e3", false},
      {sheet_slot::kCardWidth, "abc", false},
      {sheet_slot::kRows, "0", true},
      {sheet_slot::kRows, "100", true},
      {sheet_slot::kRows, "101", false},
      {sheet_slot::kColumns, "2.5", false},
      {sheet_slot::kColumns, "2.", false},  // counts take no decimals at all
      {sheet_slot::kColumns, "", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AcceptsSlotText(c.slot, c.text), c.accepted)
        << "slot " << c.slot << " '" << c.text << "'";
}

TEST(SheetValuesTest, DefaultsReadAsTheDefaultSheetInEitherUnit) {
  PrintSettings settings;
  SheetInches inches = ReadSheetInches(settings);
  EXPECT_DOUBLE_EQ(inches.cardWidth, 3.5);
  EXPECT_DOUBLE_EQ(inches.cardHeight, 2);
  EXPECT_DOUBLE_EQ(inches.leftMargin, 0.75);
  EXPECT_DOUBLE_EQ(inches.topMargin, 0.5);
  EXPECT_EQ(inches.rows, 5);
  EXPECT_EQ(inches.columns, 2);

  settings.millimetres = true;
  // In millimetres the defaults are 85 mm wide with 11 mm of top margin, converted at 25.4 mm per
  // inch.
  inches = ReadSheetInches(settings);
  EXPECT_DOUBLE_EQ(inches.cardWidth, 85 / 25.4);
  EXPECT_DOUBLE_EQ(inches.topMargin, 11 / 25.4);
}

TEST(SheetValuesTest, UnusableValuesFallBackToTheDefaultsOfTheirSet) {
  PrintSettings settings;
  settings.millimetres = true;
  // Empty, unreadable, a zero card side, out of the window's range.
  settings.mm = {"", "", "", "0", "abc", "20000", "x", "1000000", "-1", "2.5."};
  const SheetInches inches = ReadSheetInches(settings);
  EXPECT_DOUBLE_EQ(inches.cardWidth, 85 / 25.4);
  EXPECT_DOUBLE_EQ(inches.cardHeight, 55 / 25.4);
  EXPECT_DOUBLE_EQ(inches.leftMargin, 20 / 25.4);
  EXPECT_DOUBLE_EQ(inches.topMargin, 11 / 25.4);
  EXPECT_EQ(inches.rows, 5);
  EXPECT_EQ(inches.columns, 2);
  // The gaps default to zero, so both bad gap texts read as 0.
  EXPECT_EQ(inches.rowGap, 0);
  EXPECT_EQ(inches.columnGap, 0);
}

TEST(SheetValuesTest, TypedValuesAreReadWithACommaAsDecimalPoint) {
  PrintSettings settings;
  // The slot order shows here: paper width and height, card width and height, left and top margin,
  // rows, columns, row gap, column gap.
  settings.inches = {"8.5", "11", "3,25", " 2.125 ", "0", "1", "0", "7", "0.25", "0,5"};
  const SheetInches inches = ReadSheetInches(settings);
  EXPECT_DOUBLE_EQ(inches.cardWidth, 3.25);
  EXPECT_DOUBLE_EQ(inches.cardHeight, 2.125);
  EXPECT_EQ(inches.leftMargin, 0);
  EXPECT_EQ(inches.rows, 0);  // zero rows is a sheet without cards, not a default
  EXPECT_EQ(inches.columns, 7);
  EXPECT_DOUBLE_EQ(inches.rowGap, 0.25);
  EXPECT_DOUBLE_EQ(inches.columnGap, 0.5);

  settings.singleCard = true;
  // Single card replaces the typed counts of 0 and 7 with one row and one column.
  EXPECT_EQ(ReadSheetInches(settings).rows, 1);
  EXPECT_EQ(ReadSheetInches(settings).columns, 1);
}

TEST(SheetValuesTest, PaperSizeOfTheSetInUse) {
  PrintSettings settings;
  EXPECT_EQ(ReadPaperInches(settings), std::make_pair(8.5, 11.0));
  settings.millimetres = true;
  const auto a4 = ReadPaperInches(settings);
  ASSERT_TRUE(a4);
  EXPECT_DOUBLE_EQ(a4->first, 210 / 25.4);
  settings.mm[sheet_slot::kPaperHeight] = "0";
  // A zero paper side gives no size at all rather than the default, unlike a zero card side.
  EXPECT_FALSE(ReadPaperInches(settings));
}

}  // namespace
}  // namespace quelda

#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "document/font.h"

namespace quelda {

// The sizes offered by the font size list, in points.
inline constexpr std::array<int, 16> kFontSizes = {8,  9,  10, 11, 12, 14, 16, 18,
                                                   20, 22, 24, 26, 28, 36, 48, 72};
// The style list's entries (texts 1480 to 1483).
inline constexpr int kFirstStyleText = 1480;
inline constexpr int kStyleCount = 4;
inline constexpr int kNormalStyle = 0;
inline constexpr int kBoldStyle = 1;
inline constexpr int kItalicStyle = 2;
inline constexpr int kBoldItalicStyle = 3;

// 0 normal, 1 bold, 2 italic, 3 both; underline and strike-out do not count.
int StyleIndexOf(const Font& font);
// Sets bold and italic from a style index; underline and strike-out keep their state.
void ApplyStyleIndex(Font& font, int index);
// The size list's item for a size in points, -1 when the list does not offer it.
int SizeItemOf(int points);

// What the style bar shows for the selected line, and what As the current style takes.
struct CurrentStyle {
  std::string name;      // empty: none
  int size = 0;          // 0: none
  ColorRef colour = -1;  // -1: none
  int style = -1;        // -1: none
};

// The card's default style (object 903) made from the current style.
Font DefaultStyleFont(const CurrentStyle& style);

}  // namespace quelda

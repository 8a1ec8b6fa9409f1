/*
 * Maps between a font's bold and italic flags and the style list's index, and builds the card's
 * default font from the bar's current values, keeping the default line font's value for each field
 * marked none.
 */
#include "editor/style/line_style.h"

#include <algorithm>

namespace quelda {

int StyleIndexOf(const Font& font) {
  // Bold italic gives 1 | 2 = 3, the index of the fourth list entry.
  return (font.bold ? kBoldStyle : 0) | (font.italic ? kItalicStyle : 0);
}

void ApplyStyleIndex(Font& font, int index) {
  font.bold = index == kBoldStyle || index == kBoldItalicStyle;
  font.italic = index == kItalicStyle || index == kBoldItalicStyle;
}

int SizeItemOf(int points) {
  const auto found = std::find(kFontSizes.begin(), kFontSizes.end(), points);
  return found == kFontSizes.end() ? -1 : static_cast<int>(found - kFontSizes.begin());
}

Font DefaultStyleFont(const CurrentStyle& style) {
  Font font = DefaultLineFont();
  if (!style.name.empty()) font.face = style.name;
  if (style.size > 0) font.SetSize(style.size);
  if (style.colour >= 0) font.colour = style.colour;
  if (style.style >= 0) ApplyStyleIndex(font, style.style);
  return font;
}

}  // namespace quelda

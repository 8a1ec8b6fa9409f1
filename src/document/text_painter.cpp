#include "document/text_painter.h"

#include <cstdlib>

namespace quelda {

TextExtent ApproximateTextPainter::Measure(const Font& font, std::string_view text) const {
  const int em = std::abs(font.height);
  const int lineHeight = em + (em + 3) / 4;
  const int characterWidth = (em + 1) / 2 + (font.bold ? 1 : 0);
  return {static_cast<int>(text.size()) * characterWidth, lineHeight};
}

namespace {

void FillRect(Bitmap& target, int left, int top, int width, int height, ColorRef colour) {
  for (int y = top; y < top + height; ++y)
    for (int x = left; x < left + width; ++x) target.SetPixel(x, y, colour);
}

}  // namespace

TextExtent ApproximateTextPainter::Draw(Bitmap& target, int x, int y, const Font& font,
                                        std::string_view text,
                                        std::optional<ColorRef> background) const {
  const TextExtent extent = Measure(font, text);
  if (background) FillRect(target, x, y, extent.width, extent.height, *background);
  const int characterWidth = text.empty() ? 0 : extent.width / static_cast<int>(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ' ') continue;
    // A glyph leaves its last column and the line's top and bottom rows free, so what lies
    // behind the text shows between the glyphs.
    FillRect(target, x + static_cast<int>(i) * characterWidth, y + 1, characterWidth - 1,
             extent.height - 2, font.colour);
  }
  return extent;
}

}  // namespace quelda

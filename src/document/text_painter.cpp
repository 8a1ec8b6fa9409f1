#include "document/text_measurer.h"

#include <cstdlib>

namespace quelda {

TextExtent ApproximateTextMeasurer::Measure(const Font& font, std::string_view text) const {
  const int em = std::abs(font.height);
  const int lineHeight = em + (em + 3) / 4;
  const int characterWidth = (em + 1) / 2 + (font.bold ? 1 : 0);
  return {static_cast<int>(text.size()) * characterWidth, lineHeight};
}

}  // namespace quelda

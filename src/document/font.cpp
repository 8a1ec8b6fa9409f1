#include "document/font.h"

#include <cstdlib>

namespace quelda {

std::int32_t MulDiv(std::int32_t number, std::int32_t numerator, std::int32_t denominator) {
  if (denominator == 0) return -1;
  const std::int64_t product = static_cast<std::int64_t>(number) * numerator;
  const std::int64_t magnitude = (std::llabs(product) + std::llabs(denominator) / 2) /
                                 std::llabs(denominator);
  const bool negative = (product < 0) != (denominator < 0);
  return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

std::int32_t Font::Size() const { return -MulDiv(height, 72, pixelsPerInch); }

void Font::SetSize(std::int32_t points) { height = -MulDiv(points, pixelsPerInch, 72); }

Font DefaultLineFont() {
  Font font;
  font.SetSize(8);
  return font;
}

}  // namespace quelda

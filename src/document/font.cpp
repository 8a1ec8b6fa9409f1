/*
 * Converts between a font's point size and its pixel height through MulDiv, which multiplies in 64
 * bits, rounds half away from zero and returns -1 when the divisor is 0 or the result overflows 32
 * bits.
 */
#include "document/font.h"

#include <cstdlib>
#include <limits>

namespace quelda {

std::int32_t MulDiv(std::int32_t number, std::int32_t numerator, std::int32_t denominator) {
  if (denominator == 0) return -1;
  const std::int64_t product = static_cast<std::int64_t>(number) * numerator;
  const std::int64_t magnitude =
      (std::llabs(product) + std::llabs(denominator) / 2) / std::llabs(denominator);
  const bool negative = (product < 0) != (denominator < 0);
  const std::int64_t result = negative ? -magnitude : magnitude;
  if (result > std::numeric_limits<std::int32_t>::max() ||
      result < std::numeric_limits<std::int32_t>::min())
    return -1;
  return static_cast<std::int32_t>(result);
}

void Font::SetSize(std::int32_t points) {
  size = points;
  // The height is stored negative: 8 points at 96 pixels per inch gives -MulDiv(8, 96, 72), and
  // 10.67 rounds to 11, so -11.
  height = -MulDiv(points, pixelsPerInch, 72);
}

void Font::SetHeight(std::int32_t pixels) {
  height = pixels;
  // Reverses the sign, so a height of -11 at 96 pixels per inch gives -MulDiv(-11, 72, 96), where
  // -8.25 rounds to -8, so a size of 8.
  size = -MulDiv(pixels, 72, pixelsPerInch);
}

Font DefaultLineFont() { return Font{}; }

}  // namespace quelda

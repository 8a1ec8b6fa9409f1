#pragma once

#include <cstdint>
#include <string>

#include "imaging/bitmap.h"

namespace quelda {

enum class FontPitch : std::int32_t { kDefault = 0, kFixed = 1, kVariable = 2 };

// A font as card objects keep it. The height in pixels is what text is drawn with (negative: the
// character height without internal leading, as the desktop's font API defines it); setting the
// size in points sets the height at the font's own pixels per inch. Both are kept as they were
// set, so a font reads back from a file exactly as it was written, even where a strange pixels
// per inch would not let one be derived from the other.
struct Font {
  std::string face = "Arial";  // Windows-1252 bytes
  std::int32_t height = -11;   // 8 points at 96 pixels per inch
  std::int32_t size = 8;
  std::int32_t pixelsPerInch = 96;
  ColorRef colour = 0;
  std::int32_t charset = 1;  // the default character set
  FontPitch pitch = FontPitch::kDefault;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;

  std::int32_t Size() const { return size; }
  void SetSize(std::int32_t points);
  // Sets the height in pixels; the size follows it.
  void SetHeight(std::int32_t pixels);
  void ClearStyle() { bold = italic = underline = strikeOut = false; }

  bool operator==(const Font&) const = default;
};

// Multiply then divide with rounding half away from zero, as the desktop's MulDiv does; -1 when
// the divisor is 0 or the result does not fit.
std::int32_t MulDiv(std::int32_t number, std::int32_t numerator, std::int32_t denominator);

// The font given to a line that has none: Arial, 8 points, black, no style.
Font DefaultLineFont();

}  // namespace quelda

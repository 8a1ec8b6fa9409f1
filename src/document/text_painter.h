#pragma once

#include <optional>
#include <string_view>

#include "document/font.h"
#include "imaging/bitmap.h"

namespace quelda {

struct TextExtent {
  int width = 0;
  int height = 0;
};

// Measures text in a font. The program measures with the desktop's real fonts; the model itself
// needs only this interface, so the command-line tool and the server can run without a display.
class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // text is Windows-1252 bytes.
  virtual TextExtent Measure(const Font& font, std::string_view text) const = 0;
};

// Draws card text onto a picture: the glyphs in the font's colour with their top-left corner at
// (x, y), over a filled background rectangle of the text's extent when a background is given.
// Returns the text's extent. Drawing outside the picture is clipped.
class TextPainter : public TextMeasurer {
 public:
  virtual TextExtent Draw(Bitmap& target, int x, int y, const Font& font, std::string_view text,
                          std::optional<ColorRef> background) const = 0;
};

// Text without fonts: every character is a fixed fraction of the font's pixel height wide, and is
// drawn as a solid block. Deterministic, for tests and for tools that never show the card.
class ApproximateTextPainter : public TextPainter {
 public:
  TextExtent Measure(const Font& font, std::string_view text) const override;
  TextExtent Draw(Bitmap& target, int x, int y, const Font& font, std::string_view text,
                  std::optional<ColorRef> background) const override;
};

}  // namespace quelda

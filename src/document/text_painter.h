#pragma once

#include <string_view>

#include "document/font.h"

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

// A measurer without fonts: every character is a fixed fraction of the font's pixel height wide.
// Deterministic, for tests and for tools that never show the card.
class ApproximateTextMeasurer final : public TextMeasurer {
 public:
  TextExtent Measure(const Font& font, std::string_view text) const override;
};

}  // namespace quelda

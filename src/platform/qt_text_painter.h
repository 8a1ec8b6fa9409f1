#pragma once

#include <QFont>

#include "document/text_painter.h"

namespace quelda {

// The desktop font of a card font: face, pixel height and style. "Arial" resolves through
// fontconfig to a metric-compatible face.
QFont ToQFont(const Font& font);

// Measures and draws card text with the desktop's real fonts. Needs a QGuiApplication.
class QtTextPainter final : public TextPainter {
 public:
  TextExtent Measure(const Font& font, std::string_view text) const override;
  TextExtent Draw(Bitmap& target, int x, int y, const Font& font, std::string_view text,
                  std::optional<ColorRef> background) const override;
};

}  // namespace quelda

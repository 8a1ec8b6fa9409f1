#pragma once

#include <QFont>

#include "document/text_measurer.h"

namespace quelda {

// The desktop font of a card font: face, pixel height and style. "Arial" resolves through
// fontconfig to a metric-compatible face.
QFont ToQFont(const Font& font);

// Measures card text with the desktop's real fonts. Needs a QGuiApplication.
class QtTextMeasurer final : public TextMeasurer {
 public:
  TextExtent Measure(const Font& font, std::string_view text) const override;
};

}  // namespace quelda

#include "platform/qt_text_measurer.h"

#include <QFontMetrics>
#include <QString>
#include <cstdlib>

#include "platform/codepage.h"

namespace quelda {

namespace {

QString FromWindows1252(std::string_view text) {
  const std::string utf8 = Windows1252ToUtf8(text);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace

QFont ToQFont(const Font& font) {
  QFont result(FromWindows1252(font.face));
  // A negative height is the character height without internal leading, which is what a pixel
  // size means to Qt; a positive one is the whole cell, close enough to the same for layout.
  result.setPixelSize(std::max(1, std::abs(font.height)));
  result.setBold(font.bold);
  result.setItalic(font.italic);
  result.setUnderline(font.underline);
  result.setStrikeOut(font.strikeOut);
  if (font.pitch == FontPitch::kFixed) result.setFixedPitch(true);
  result.setStyleStrategy(QFont::PreferAntialias);
  return result;
}

TextExtent QtTextMeasurer::Measure(const Font& font, std::string_view text) const {
  const QFontMetrics metrics(ToQFont(font));
  return {metrics.horizontalAdvance(FromWindows1252(text)), metrics.height()};
}

}  // namespace quelda

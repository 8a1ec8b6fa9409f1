#include "platform/qt_text_painter.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cstdlib>

#include "base/codepage.h"
#include "imaging/qt/qimage_conversion.h"

namespace quelda {

namespace {

QString FromWindows1252(std::string_view text) {
  const std::string utf8 = Windows1252ToUtf8(text);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QColor ToQColor(ColorRef c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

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
  return result;
}

TextExtent QtTextPainter::Measure(const Font& font, std::string_view text) const {
  const QFontMetrics metrics(ToQFont(font));
  return {metrics.horizontalAdvance(FromWindows1252(text)), metrics.height()};
}

TextExtent QtTextPainter::Draw(Bitmap& target, int x, int y, const Font& font,
                               std::string_view text, std::optional<ColorRef> background) const {
  const QFont qfont = ToQFont(font);
  const QFontMetrics metrics(qfont);
  const QString string = FromWindows1252(text);
  const TextExtent extent{metrics.horizontalAdvance(string), metrics.height()};
  // Italic glyphs may reach past their advance; paint a little wider than the extent.
  const int overhang = metrics.averageCharWidth();
  const QRect area = QRect(x, y, extent.width + overhang, extent.height)
                         .intersected(QRect(0, 0, target.Width(), target.Height()));
  if (area.isEmpty()) return extent;

  // Qt paints onto a copy of the rectangle, which then goes back into the picture.
  QImage image = ToQImage(target, area, QImage::Format_RGB32);
  {
    QPainter painter(&image);
    painter.translate(x - area.x(), y - area.y());
    if (background)
      painter.fillRect(QRect(0, 0, extent.width, extent.height), ToQColor(*background));
    painter.setFont(qfont);
    painter.setPen(ToQColor(font.colour));
    painter.drawText(QPoint(0, metrics.ascent()), string);
  }
  CopyIntoBitmap(image, target, area.topLeft());
  return extent;
}

}  // namespace quelda

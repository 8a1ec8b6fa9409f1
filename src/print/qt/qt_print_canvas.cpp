#include "print/qt/qt_print_canvas.h"

#include <QFontMetrics>
#include <QPainter>

#include "base/codepage.h"
#include "imaging/qt/qimage_conversion.h"
#include "platform/qt_text_painter.h"

namespace quelda {

namespace {

QColor ToQColor(ColorRef c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

QRect ToQRect(const PixelRect& r) {
  return QRect(QPoint(r.left, r.top), QPoint(r.right, r.bottom));
}

// The picture with its transparent colour turned into holes, so that the printer gets one
// image and a mask instead of a pixel at a time.
QImage MaskedImage(const Bitmap& bitmap, ColorRef transparent) {
  QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_ARGB32);
  const int red = RedOf(transparent), green = GreenOf(transparent), blue = BlueOf(transparent);
  for (int y = 0; y < bitmap.Height(); ++y) {
    const std::uint8_t* from = bitmap.Row(y);
    auto* to = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < bitmap.Width(); ++x, from += 3) {
      const bool hole = from[0] == red && from[1] == green && from[2] == blue;
      to[x] = hole ? qRgba(0, 0, 0, 0) : qRgb(from[0], from[1], from[2]);
    }
  }
  return image;
}

}  // namespace

QtPrintCanvas::QtPrintCanvas(QPainter& painter, PrinterMetrics metrics)
    : painter_(painter), metrics_(metrics) {
  // Pictures go to the printer as they are: no lossy compression, no smoothing.
  painter_.setRenderHint(QPainter::LosslessImageRendering);
  painter_.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter_.setRenderHint(QPainter::Antialiasing, false);
}

void QtPrintCanvas::FillRect(const PixelRect& rect, ColorRef colour) {
  if (!IsEmpty(rect)) painter_.fillRect(ToQRect(rect), ToQColor(colour));
}

const QImage& QtPrintCanvas::ImageOf(const SheetImage& image) {
  auto found = images_.find(image.id);
  if (found == images_.end()) {
    QImage converted = image.transparent ? MaskedImage(image.bitmap, *image.transparent)
                                         : ToQImage(image.bitmap, QImage::Format_RGB32);
    found = images_.emplace(image.id, std::move(converted)).first;
  }
  return found->second;
}

void QtPrintCanvas::DrawImage(const SheetImage& image, int x, int y, const PixelRect& visible) {
  if (IsEmpty(visible)) return;
  // The whole image under a clip, rather than a cut copy: the printer then receives each image
  // once however many cells show it.
  painter_.save();
  painter_.setClipRect(ToQRect(visible));
  painter_.drawImage(QPoint(x, y), ImageOf(image));
  painter_.restore();
}

void QtPrintCanvas::DrawText(const SheetText& text, const PixelRect& visible) {
  if (IsEmpty(visible)) return;
  const QFont font = ToQFont(text.font);
  const QString string = QString::fromUtf8(Windows1252ToUtf8(text.text));
  painter_.save();
  painter_.setClipRect(ToQRect(visible));
  painter_.setFont(font);
  const QFontMetrics metrics = painter_.fontMetrics();
  const int width = metrics.horizontalAdvance(string);
  const int left = text.align == TextAlign::kRight ? text.x - width : text.x;
  if (text.background)
    painter_.fillRect(QRect(left, text.y, width, metrics.height()), ToQColor(*text.background));
  painter_.setPen(ToQColor(text.font.colour));
  painter_.drawText(QPoint(left, text.y + metrics.ascent()), string);
  painter_.restore();
}

}  // namespace quelda

/*
 * Copies pixels between Bitmap and QImage row by row as 3-byte red, green and blue triples,
 * converting any other QImage format to RGB888 first. ToBitmap sizes a new picture to the image
 * and fills it through CopyIntoBitmap.
 */
#include "imaging/qt/qimage_conversion.h"

#include <algorithm>
#include <cstddef>

namespace quelda {

namespace {

constexpr std::size_t kBytesPerPixel = 3;

std::size_t RowBytes(int width) { return static_cast<std::size_t>(width) * kBytesPerPixel; }

}  // namespace

QImage ToQImage(const Bitmap& bitmap, QImage::Format format) {
  return ToQImage(bitmap, QRect(0, 0, bitmap.Width(), bitmap.Height()), format);
}

QImage ToQImage(const Bitmap& bitmap, const QRect& area, QImage::Format format) {
  // Rows are copied one at a time because a QImage row may be padded past its pixels. The x offset
  // is 3 bytes per pixel.
  QImage image(area.size(), QImage::Format_RGB888);
  for (int y = 0; y < area.height(); ++y)
    std::copy_n(bitmap.Row(area.y() + y) + RowBytes(area.x()), RowBytes(area.width()),
                image.scanLine(y));
  return format == QImage::Format_RGB888 ? image : image.convertToFormat(format);
}

Bitmap ToBitmap(const QImage& image) {
  Bitmap bitmap(image.width(), image.height());
  CopyIntoBitmap(image, bitmap, QPoint(0, 0));
  return bitmap;
}

void CopyIntoBitmap(const QImage& image, Bitmap& target, QPoint at) {
  // No conversion is done when the image is already RGB888.
  const QImage rgb = image.format() == QImage::Format_RGB888
                         ? image
                         : image.convertToFormat(QImage::Format_RGB888);
  for (int y = 0; y < rgb.height(); ++y)
    std::copy_n(rgb.constScanLine(y), RowBytes(rgb.width()),
                target.Row(at.y() + y) + RowBytes(at.x()));
}

}  // namespace quelda

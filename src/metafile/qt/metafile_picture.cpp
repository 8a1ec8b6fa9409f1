#include "metafile/qt/metafile_picture.h"

#include <QImage>
#include <algorithm>

#include "metafile/qt/metafile_painter.h"

namespace quelda {

Bitmap RenderMetafileAt(const Metafile& metafile, int width, int height) {
  if (width <= 0 || height <= 0) return Bitmap();
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  PaintMetafile(metafile, image);
  const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
  Bitmap bitmap(width, height);
  for (int y = 0; y < height; ++y)
    std::copy_n(rgb.constScanLine(y), static_cast<std::size_t>(width) * 3, bitmap.Row(y));
  return bitmap;
}

std::optional<Bitmap> RenderMetafile(std::span<const std::uint8_t> file, std::string* error) {
  const MetafileParseResult parsed = ParseMetafile(file);
  if (!parsed) {
    if (error) *error = parsed.error;
    return std::nullopt;
  }
  return RenderMetafileAt(*parsed.metafile, parsed.metafile->width, parsed.metafile->height);
}

}  // namespace quelda

/*
 * Parses metafile bytes, paints the result onto a white RGB32 QImage of the metafile's own size,
 * and converts that image to a Bitmap.
 */
#include "metafile/qt/metafile_picture.h"

#include <QImage>

#include "imaging/qt/qimage_conversion.h"
#include "metafile/qt/metafile_painter.h"

namespace quelda {

Bitmap RenderMetafileAt(const Metafile& metafile, int width, int height) {
  // A zero or negative size gives an empty Bitmap; no image is allocated.
  if (width <= 0 || height <= 0) return Bitmap();
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  PaintMetafile(metafile, image);
  return ToBitmap(image);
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

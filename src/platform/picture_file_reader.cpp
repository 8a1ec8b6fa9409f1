/*
 * Reads a picture file into a 24-bit bitmap, choosing the decoder from the type that
 * ImageFileTypeOf gives the path. ReadPictureFile reads the whole file into memory and sends it
 * down one path. SVG and WebP go through Qt and are painted onto an opaque canvas filled with the
 * backdrop colour. EMF and WMF go to RenderMetafile, and every other accepted type goes to
 * DecodeRasterPicture. Qt pictures are checked against kMaxPngSide and kMaxPngPixels before their
 * canvas is allocated, and a failure returns no bitmap together with a reason.
 */
#include "platform/picture_file_reader.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <vector>

#include "imaging/qt/qimage_conversion.h"
#include "metafile/qt/metafile_picture.h"
#include "platform/file_io.h"

namespace quelda {

namespace {

QByteArray AsByteArray(const std::vector<std::uint8_t>& bytes) {
  return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                    static_cast<qsizetype>(bytes.size()));
}

// Both sides must be positive and at most kMaxPngSide. The area is multiplied in 64 bits, so a
// size such as 50000 by 50000 cannot overflow int before it is compared with kMaxPngPixels. The
// invalid size (-1, -1) that Qt reports for an unreadable header fails the first test.
bool WithinLimits(QSize size) {
  return size.width() > 0 && size.height() > 0 && size.width() <= kMaxPngSide &&
         size.height() <= kMaxPngSide &&
         static_cast<std::int64_t>(size.width()) * size.height() <= kMaxPngPixels;
}

// A canvas of the picture's size in the backdrop colour, for pictures with transparent parts.
QImage Backdrop(QSize size, ColorRef backdrop) {
  // Format_RGB32 has no alpha channel, so whatever is painted on this canvas is blended over the
  // fill colour and the result comes out opaque.
  QImage canvas(size, QImage::Format_RGB32);
  canvas.fill(QColor(RedOf(backdrop), GreenOf(backdrop), BlueOf(backdrop)));
  return canvas;
}

PictureReadResult ReadSvg(const std::vector<std::uint8_t>& bytes, ColorRef backdrop) {
  QSvgRenderer renderer(AsByteArray(bytes));
  if (!renderer.isValid()) return {std::nullopt, "damaged SVG picture"};
  const QSize size = renderer.defaultSize();
  if (size.isEmpty()) return {std::nullopt, "the SVG picture declares no size"};
  if (!WithinLimits(size))
    return {std::nullopt, "the SVG picture is larger than this program accepts"};
  QImage canvas = Backdrop(size, backdrop);
  QPainter painter(&canvas);
  // The drawing is scaled into the full declared size, starting at the top left corner.
  renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
  // Painting must be finished before the canvas is converted, so the painter is ended explicitly
  // rather than at scope exit.
  painter.end();
  return {ToBitmap(canvas), {}};
}

PictureReadResult ReadWebp(const std::vector<std::uint8_t>& bytes, ColorRef backdrop) {
  // Checking the plugin first gives a clearer reason than a failed read would.
  if (!CanReadWebp())
    return {std::nullopt, "WebP pictures need Qt's image format plugins, which are not installed"};
  QByteArray data = AsByteArray(bytes);
  QBuffer buffer(&data);
  // The reader reads through this buffer, which points at `data`, so both must outlive the read
  // below.
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "webp");
  // The header's size is checked before any pixel memory is taken.
  if (!WithinLimits(reader.size())) return {std::nullopt, "damaged or oversized WebP picture"};
  const QImage picture = reader.read();
  if (picture.isNull()) return {std::nullopt, "damaged WebP picture"};
  QImage canvas = Backdrop(picture.size(), backdrop);
  QPainter painter(&canvas);
  painter.drawImage(0, 0, picture);
  painter.end();
  return {ToBitmap(canvas), {}};
}

}  // namespace

bool CanReadWebp() { return QImageReader::supportedImageFormats().contains("webp"); }

PictureReadResult ReadPictureFile(const std::string& path, ColorRef backdrop) {
  const ImageFileType type = ImageFileTypeOf(path);
  // The type comes from the path alone, so a file with an unsupported extension is never opened.
  if (type == ImageFileType::kUnsupported) return {std::nullopt, "not a picture type"};
  std::vector<std::uint8_t> bytes;
  if (!ReadWholeFile(path, bytes)) return {std::nullopt, "the file cannot be read"};
  switch (type) {
    case ImageFileType::kSvg:
      return ReadSvg(bytes, backdrop);
    case ImageFileType::kWebp:
      return ReadWebp(bytes, backdrop);
    case ImageFileType::kEmf:
    case ImageFileType::kWmf: {
      std::string error;
      std::optional<Bitmap> drawn = RenderMetafile(bytes, &error);
      // The metafile path takes no backdrop, and the error text RenderMetafile wrote is returned
      // alongside whatever bitmap it produced.
      return {std::move(drawn), error};
    }
    default:
      return DecodeRasterPicture(bytes, type, backdrop);
  }
}

}  // namespace quelda

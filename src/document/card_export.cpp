/*
 * Exports a card as an image file: RenderCardToFile takes the image type from the path's
 * extension, renders the card, passes the bitmap to EncodeExport, which picks the encoder for that
 * type, and writes the resulting bytes.
 */
#include "document/card_export.h"

#include <string>

#include "codecs/bmp_codec.h"
#include "codecs/gif_encoder.h"
#include "codecs/jpeg_codec.h"
#include "codecs/png_encoder.h"
#include "document/card_document.h"
#include "document/card_renderer.h"
#include "platform/file_io.h"

namespace quelda {

std::optional<std::vector<std::uint8_t>> EncodeExport(const Bitmap& card, ImageFileType type) {
  switch (type) {
    case ImageFileType::kBmp:
      return EncodeBmp(card);
    case ImageFileType::kGif:
      return EncodeGif(card);
    case ImageFileType::kJpeg:
      return EncodeJpeg(card);
    case ImageFileType::kPng:
      return EncodePng(card);
    default:
      return std::nullopt;
  }
}

bool RenderCardToFile(CardDocument& info, const std::string& path) {
  const ImageFileType type = ImageFileTypeOf(path);
  if (!IsExportType(type)) return false;
  const std::optional<std::vector<std::uint8_t>> bytes = EncodeExport(RenderCardImage(info), type);
  // A missing or empty encoding counts as failure and leaves the path untouched, because the write
  // is never reached.
  return bytes && !bytes->empty() && WriteFileReplacing(path, *bytes);
}

}  // namespace quelda

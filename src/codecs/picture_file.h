#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "codecs/image_file_type.h"
#include "imaging/bitmap.h"

namespace quelda {

struct PictureReadResult {
  std::optional<Bitmap> bitmap;
  std::string error;
  explicit operator bool() const { return bitmap.has_value(); }
};

// How large a PNG picture may be: no larger than the rescaler can work on.
constexpr std::int64_t kMaxPngSide = 16384;
constexpr std::int64_t kMaxPngPixels = 64LL * 1024 * 1024;

// Decodes picture file bytes of a raster type (BMP, GIF, JPEG, ICO, PNG) into a 24-bit picture of
// the file's own size; the transparent parts of a PNG or a GIF are laid over the backdrop colour.
// Metafiles, SVG and WebP need the desktop's drawing and are read by the platform layer.
PictureReadResult DecodeRasterPicture(std::span<const std::uint8_t> bytes, ImageFileType type,
                                      ColorRef backdrop = MakeColorRef(255, 255, 255));

}  // namespace quelda

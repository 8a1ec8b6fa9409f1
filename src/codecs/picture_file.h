#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "imaging/bitmap.h"
#include "codecs/image_file_type.h"

namespace quelda {

struct PictureReadResult {
  std::optional<Bitmap> bitmap;
  std::string error;
  explicit operator bool() const { return bitmap.has_value(); }
};

// Decodes picture file bytes of a raster type (BMP, GIF, JPEG, ICO) into a 24-bit picture of the
// file's own size. Metafiles need the desktop's drawing and are read by the platform layer.
PictureReadResult DecodeRasterPicture(std::span<const std::uint8_t> bytes, ImageFileType type);

}  // namespace quelda

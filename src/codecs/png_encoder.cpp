/*
 * Encodes a Bitmap as PNG bytes with libpng's simplified API: one call measures the output, a
 * second writes into a buffer of that size.
 */
#include "codecs/png_encoder.h"

#include <png.h>

#include <cstring>

namespace quelda {

std::vector<std::uint8_t> EncodePng(const Bitmap& picture) {
  // An empty picture gives an empty result without calling libpng.
  if (picture.Empty()) return {};
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.Width());
  image.height = static_cast<png_uint_32>(picture.Height());
  image.format = PNG_FORMAT_RGB;
  // The first call measures the file, the second writes it.
  png_alloc_size_t size = 0;
  // Row stride 0 lets libpng derive each row's length from the width and RGB format, so the pixels
  // must be tightly packed rows.
  if (png_image_write_to_memory(&image, nullptr, &size, 0, picture.Data().data(), 0, nullptr) ==
      0) {
    png_image_free(&image);
    return {};
  }
  std::vector<std::uint8_t> bytes(size);
  const int written =
      png_image_write_to_memory(&image, bytes.data(), &size, 0, picture.Data().data(), 0, nullptr);
  png_image_free(&image);
  if (written == 0) return {};
  // The writing call stores the bytes it used in size, so the buffer is trimmed to them.
  bytes.resize(size);
  return bytes;
}

}  // namespace quelda

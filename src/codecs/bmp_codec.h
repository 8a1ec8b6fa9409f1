#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "imaging/bitmap.h"

namespace quelda {

// Windows BMP files, as card files embed them for pictures and as the export writes them.
struct BmpDecodeResult {
  std::optional<Bitmap> bitmap;  // set on success
  std::string error;             // why the file was refused, for messages and tests
  explicit operator bool() const { return bitmap.has_value(); }
};

// Reads a complete BMP file (file header included): 1, 2, 4, 8, 16, 24 and 32 bits per pixel,
// run-length 4- and 8-bit data, colour masks, OS/2 and Windows headers of every version. Alpha is
// dropped. Refuses damaged or hostile files with an error, never crashes, and allocates only for
// pictures within the limits of codecs/bmp_layout.h. No bytes at all read as an empty picture,
// which is what EncodeBmp writes for one.
BmpDecodeResult DecodeBmp(std::span<const std::uint8_t> file);

// Writes a complete 24-bit bottom-up BMP file at 96 pixels per inch. An empty picture, or one
// too large for the format's 32-bit sizes, gives no bytes.
std::vector<std::uint8_t> EncodeBmp(const Bitmap& bitmap);

}  // namespace quelda

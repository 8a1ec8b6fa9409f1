#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "imaging/bitmap.h"

namespace quelda {

// How large a PNG picture may be before it is refused, checked against its header before any
// pixel memory is allocated: a few hundred bytes of PNG can announce gigapixels.
struct PngLimits {
  std::int64_t max_side = 0;
  std::int64_t max_pixels = 0;
};

struct PngDecodeResult {
  std::optional<Bitmap> bitmap;  // set on success
  std::string error;             // why the data was refused
  explicit operator bool() const { return bitmap.has_value(); }
};

// Reads a complete PNG stream (through libpng) of any colour type and depth. Transparent and
// partly transparent pixels are composited onto the backdrop colour (by default white, the colour
// of a fresh card), so that a picture with a transparent background looks on the card the way it
// was drawn.
PngDecodeResult DecodePng(std::span<const std::uint8_t> data, const PngLimits& limits,
                          ColorRef backdrop = MakeColorRef(255, 255, 255));

// True when the bytes start with the eight-byte PNG signature.
bool HasPngSignature(std::span<const std::uint8_t> data);

}  // namespace quelda

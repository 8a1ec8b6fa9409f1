#pragma once

#include <cstdint>
#include <span>

#include "codecs/bmp_layout.h"
#include "imaging/bitmap.h"

namespace quelda {

// Expands run-length 8-bit or 4-bit pixel data, stored bottom-up, into `bitmap` (top-down, of the
// layout's size). Pixels that the data never reaches, because a jump skips them or the data ends
// early, keep their colour in `bitmap`. Runs past the right edge are clipped; data below the last
// row is ignored.
void ExpandBmpRle(std::span<const std::uint8_t> data, const BmpLayout& layout, Bitmap& bitmap);

}  // namespace quelda

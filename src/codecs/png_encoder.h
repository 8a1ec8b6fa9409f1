#pragma once

#include <cstdint>
#include <vector>

#include "imaging/bitmap.h"

namespace quelda {

// The picture as a PNG file (through libpng): 8-bit RGB, no alpha, lossless. Empty when the
// picture is empty or libpng refuses it.
std::vector<std::uint8_t> EncodePng(const Bitmap& picture);

}  // namespace quelda

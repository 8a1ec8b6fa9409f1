#pragma once

#include <cstdint>
#include <vector>

#include "imaging/bitmap.h"

namespace quelda {

// Writes a bitmap as a single-image, non-interlaced GIF89a file without transparency. A bitmap
// of at most 256 colours keeps exactly its colours (in order of first appearance, the table
// padded with black to a power of two). Any other is reduced: the 20 system colours at palette
// positions 0-9 and 246-255, 236 colours of the image at 10-245 (cut from its histogram and refined
// by k-means), and every pixel takes its nearest palette colour without dithering. An empty bitmap,
// or one wider or higher than 65535 pixels, gives no bytes.
std::vector<std::uint8_t> EncodeGif(const Bitmap& bitmap);

}  // namespace quelda
